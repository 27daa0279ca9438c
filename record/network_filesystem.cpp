#include "record/network_filesystem.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace tamireso {

bool isNetworkFilesystemType(unsigned long type)
{
    // From linux/magic.h and the filesystems' own sources (not all are in the header).
    constexpr std::array<unsigned long, 11> kNetwork{
        0x6969,     // NFS
        0x517B,     // SMB (the old smbfs)
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2 (ksmbd's clients, cifs with SMB2+)
        0x73757245, // Coda
        0x5346414F, // AFS
        0x6B414653, // kAFS
        0x00C36400, // Ceph
        0x01021997, // 9p (v9fs)
        0x0BD00BD0, // Lustre
        0x47504653, // GPFS
    };
    for (const unsigned long network : kNetwork) {
        if (type == network)
            return true;
    }
    return false;
}

bool isOnNetworkFilesystem(const QString& path)
{
#ifdef Q_OS_LINUX
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    struct statfs info {};
    if (::statfs(QFile::encodeName(existing).constData(), &info) != 0)
        return false;
    return isNetworkFilesystemType(static_cast<unsigned long>(info.f_type));
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace tamireso
