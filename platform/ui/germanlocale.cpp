/*
 * Makes German formats the default locale and gives a file dialog without a proxy model a proxy
 * that shows the size and date columns in German. The application-wide event filter catches each
 * file dialog's Polish event and installs the proxy then.
 */
#include "germanlocale.h"

#include "platform/sys/formats.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace platform::ui {

namespace {

// A file dialog's files with their sizes and dates in German.
class GermanFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Other roles, and a source that is not a QFileSystemModel, pass through unchanged.
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            // Directories fall through to the source's own text.
            if (!files->isDir(file))
                return germanLocale().formattedDataSize(files->size(file));
            break;
        case DateColumn:
            return platform::sys::DateTimeToStr(files->lastModified(file));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

class GermanFileDialogs : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The proxyModel check keeps a dialog that already has a proxy, its own or one from an
        // earlier Polish, from getting another one.
        if (event->type() == QEvent::Polish)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new GermanFileDetails(dialog));
        return false;
    }
};

} // namespace

QLocale germanLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

void installGermanLocale(QObject *application)
{
    QLocale::setDefault(germanLocale());
    // The filter is parented to the application, which keeps it for the program's life.
    application->installEventFilter(new GermanFileDialogs(application));
}

} // namespace platform::ui
