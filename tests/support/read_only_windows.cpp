#include "support/read_only.h"

#include <QFile>
#include <QTemporaryDir>

namespace tamireso {

// No root to lower, and no read-only folder to make. A file's read-only attribute is
// tried on a file of its own: Wine run by root on the host may still write it.
WithoutRootsOverride::WithoutRootsOverride()
{
    const QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("read-only")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.close();
    if (!file.setPermissions(QFile::ReadOwner | QFile::ReadUser))
        return;
    m_fileHolds = !file.open(QIODevice::WriteOnly);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

WithoutRootsOverride::~WithoutRootsOverride() = default;

} // namespace tamireso
