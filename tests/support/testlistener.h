#pragma once

namespace testsupport {
// Installs the doubles and resets them before and after every test (called by the test main).
void installSeamListener();
}
