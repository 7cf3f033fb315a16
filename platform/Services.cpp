// The Qt implementations of the frame's services.
#include "platform/Services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/SoundPlayer.h"
#include "res/InstallDirs.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace platform {
namespace {

class QtMessageBox final : public IMessageBox {
public:
    int Show(QWidget* owner, const QString& caption, const QString& text, unsigned type) override
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type & 0xF0u) {
        case MB_ICONHAND: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
        case MB_ICONASTERISK: icon = QMessageBox::Information; break;
        default: break;
        }
        QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return IDOK;
    }
};

class QtOpenFileDialog final : public IOpenFileDialog {
public:
    bool GetOpenFileName(QWidget* owner, const QString& filter, std::string& path) override
    {
        // The process's current folder is never changed by the dialog; read-only files are not marked.
        const QString stages = StageFolder();
        QFileDialog dialog(owner, QString(), OpenDialogStartFolder(QDir::currentPath(), stages), QtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The shipped stages one click away, wherever the dialog starts. Qt keeps the side bar in the user's
        // settings shared by every Qt program, so the user's own list is put back before the dialog saves it.
        const QList<QUrl> userPlaces = dialog.sidebarUrls();
        const QUrl stageUrl = QUrl::fromLocalFile(stages);
        if (!stages.isEmpty() && !userPlaces.contains(stageUrl))
            dialog.setSidebarUrls(userPlaces + QList<QUrl>{stageUrl});
        const bool accepted = dialog.exec() == QDialog::Accepted;
        dialog.setSidebarUrls(userPlaces);
        if (!accepted)
            return false;
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return false;
        path = QFile::encodeName(chosen).toStdString();
        return true;
    }
};

} // namespace

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList qtFilters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (name.contains(QLatin1Char('(')))
            qtFilters << name;
        else
            qtFilters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return qtFilters.join(QStringLiteral(";;"));
}

QString StageFolder()
{
    for (const char* folder : {MORVO_INSTALLED_STAGE_DIR, MORVO_SOURCE_STAGE_DIR}) {
        const QString name = QFile::decodeName(folder);
        if (!name.isEmpty() && QFileInfo(name).isDir())
            return name;
    }
    return QString();
}

QString OpenDialogStartFolder(const QString& currentFolder, const QString& stageFolder)
{
    if (stageFolder.isEmpty())
        return currentFolder;
    // Only names are read, and the search stops at the first match: a huge folder costs one listing at most.
    QDirIterator it(currentFolder, QStringList{QStringLiteral("*.dat")}, QDir::Files);
    return it.hasNext() ? currentFolder : stageFolder;
}

Services::Services()
    : m_pMessageBox(std::make_unique<QtMessageBox>()),
      m_pOpenFileDialog(std::make_unique<QtOpenFileDialog>()),
      m_pSoundPlayer(std::make_unique<platform::SoundPlayer>())
{
}

Services::~Services() = default;

} // namespace platform
