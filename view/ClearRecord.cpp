// The clear record file: path rule, all-or-nothing reads and writes of its 500 bytes.
#include "view/ClearRecord.h"

#include <filesystem>

#include <QFile>
#include <QSaveFile>

namespace {

QString NativeToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

} // namespace

std::string MakeStgPath(const std::string& mapPath)
{
    // std::filesystem's own extension rule keeps ".dat" whole as a name; the record's rule does not.
    std::filesystem::path path(mapPath);
    std::string name = path.filename().string();
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name += ".stg";
    path.replace_filename(name);
    return path.string();
}

int ReadClearRecord(const std::string& stgPath, ClearRecord& record)
{
    QFile file(NativeToQString(stgPath));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Nothing of an earlier file's record may survive a short file.
    record.fill(0);
    file.read(reinterpret_cast<char*>(record.data()), static_cast<qint64>(record.size()));
    return 0;
}

int WriteClearRecord(const std::string& stgPath, const ClearRecord& record)
{
    QSaveFile file(NativeToQString(stgPath));
    // Never fall back to writing the old file in place: that could leave it cut short.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const auto size = static_cast<qint64>(record.size());
    if (file.write(reinterpret_cast<const char*>(record.data()), size) != size)
        return -1; // the temporary file is dropped uncommitted; the old record stays
    // Commit flushes, closes and renames; a full disk shows up here at the latest.
    return file.commit() ? 0 : -1;
}
