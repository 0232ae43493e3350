#pragma once
// The text of a PDF file as pdftotext lays it out, for tests that print into a file.

#include <QString>

namespace testsupport {

// The laid-out text of the file; "<pdftotext failed>" when the tool fails.
QString pdfText(const QString &path);

} // namespace testsupport
