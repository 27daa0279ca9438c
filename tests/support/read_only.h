#pragma once

// A folder made read-only (chmod 0555) for the code under test, where the system lets
// a test make one: one implementation a system (read_only_linux.cpp,
// read_only_windows.cpp), chosen by CMake.

#include <array>
#include <cstdint>

namespace tamireso {

// Root may write into a read-only folder. While this lives, the calling thread, and
// every thread it starts, has given up that power, so that read-only means read-only
// for the code under test too.
class WithoutRootsOverride {
public:
    WithoutRootsOverride();
    ~WithoutRootsOverride();
    WithoutRootsOverride(const WithoutRootsOverride&) = delete;
    WithoutRootsOverride& operator=(const WithoutRootsOverride&) = delete;

    // False where a folder's read-only mode still takes new files: on Windows (and
    // Wine) it is an attribute that only files heed.
    bool readOnlyHolds() const { return m_holds; }
    // Whether a read-only file refuses to be written: where a folder's mode holds, and
    // on Windows, whose read-only attribute files heed.
    bool readOnlyFileHolds() const { return m_fileHolds; }

private:
    std::array<std::uint32_t, 6> m_saved{}; // Linux's two capability data records
    bool m_lowered = false;
    bool m_holds = false;
    bool m_fileHolds = false;
};

} // namespace tamireso
