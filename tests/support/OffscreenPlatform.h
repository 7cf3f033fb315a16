// Puts a Qt program that runs without a desktop on the offscreen platform with a private runtime folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace morvotest {

// Called before the QApplication exists. Test discovery and benchmarks run without the test environment, so the
// offscreen platform is chosen here unless the caller chose one, with the screens of `screenConfig` (a JSON file
// of the offscreen platform) when one is named; a runtime folder of our own quiets Qt's warning.
inline void PrepareOffscreenPlatform(const char* screenConfig = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QByteArray platform("offscreen");
        if (screenConfig != nullptr)
            platform += QByteArray(":configfile=") + screenConfig;
        qputenv("QT_QPA_PLATFORM", platform);
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/morvo-runtime-%1").arg(::getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
}

} // namespace morvotest
