// The clear record file: the path rule, reads that clear the record first, all-or-nothing writes.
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
    // Unbuffered, so that a failed write is seen here: commit() does not notice a failure of its own
    // final flush and would put a cut-short file in place of the old record.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return -1;
    const auto size = static_cast<qint64>(record.size());
    if (file.write(reinterpret_cast<const char*>(record.data()), size) != size || !file.flush())
        return -1; // the temporary file is dropped uncommitted; the old record stays
    return file.commit() ? 0 : -1;
}
