#include "support/read_only.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace tamireso {

namespace {
using CapabilityData = std::array<__user_cap_data_struct, 2>;
static_assert(sizeof(CapabilityData) == sizeof(std::array<std::uint32_t, 6>));
} // namespace

WithoutRootsOverride::WithoutRootsOverride()
{
    if (geteuid() != 0) {
        m_holds = true;
        m_fileHolds = true;
        return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    CapabilityData saved{};
    syscall(SYS_capget, &header, saved.data());
    std::memcpy(m_saved.data(), saved.data(), sizeof saved);
    CapabilityData lowered = saved;
    lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    m_lowered = syscall(SYS_capset, &header, lowered.data()) == 0;
    m_holds = m_lowered;
    m_fileHolds = m_lowered;
}

WithoutRootsOverride::~WithoutRootsOverride()
{
    if (!m_lowered)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    CapabilityData saved{};
    std::memcpy(saved.data(), m_saved.data(), sizeof saved);
    syscall(SYS_capset, &header, saved.data());
}

} // namespace tamireso
