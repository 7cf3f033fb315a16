// Folders from QStandardPaths.
#include "platform/Folders.h"

#include <QFile>
#include <QStandardPaths>

namespace platform {

std::string PlayerDataFolder()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).toStdString();
}

} // namespace platform
