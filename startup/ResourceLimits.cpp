// SPDX-License-Identifier: MIT
#include "ResourceLimits.h"

#include "platform/Translation.h"

#include <QStringList>

#include <cstdio>
#include <dirent.h>
#include <initializer_list>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace startup {

namespace {

// What the toolkit opens while it starts and runs (its X connection, its event pipes, the
// buses, the file watch, fonts), some twelve descriptors, with room to spare.
constexpr rlim_t neededDescriptors = 32;
// The address space the start takes beyond what is mapped when main() begins (the threads'
// stacks, the fonts, the window's image), some 32 MB, twice over.
constexpr unsigned long long neededAddressSpace = 64ULL << 20;

// Open descriptors, counted in /proc; -1 when even the folder cannot be opened.
long openDescriptors()
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return -1;
    long count = 0;
    while (const dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(folder);
    // The folder's own descriptor is gone again.
    return count - 1;
}

// Raises the soft limit to at least the value, as far as the hard limit allows; true when it
// reaches it.
bool raiseSoftLimit(int resource, rlim_t wanted)
{
    rlimit limit = {};
    if (::getrlimit(resource, &limit) != 0)
        return false;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
        return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return false;
    limit.rlim_cur = wanted;
    return ::setrlimit(resource, &limit) == 0;
}

QString descriptorShortage()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    const long open = openDescriptors();
    const rlim_t wanted = rlim_t(open < 0 ? long(limit.rlim_cur) : open) + neededDescriptors;
    if (open >= 0 && raiseSoftLimit(RLIMIT_NOFILE, wanted))
        return {};
    return platform::translated(
               "Startup", "too few files may be open at once (ulimit -n %1): the program needs %2")
        .arg(limit.rlim_cur)
        .arg(wanted);
}

// The address space mapped now, as /proc tells it; 0 where it cannot be read.
unsigned long long mappedAddressSpace()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    if (std::fscanf(statm, "%llu", &pages) != 1)
        pages = 0;
    std::fclose(statm);
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

// Read, never reserved: with no limit set, as is usual, this is one call.
QString addressSpaceShortage()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {};
    const unsigned long long wanted = mappedAddressSpace() + neededAddressSpace;
    if (limit.rlim_cur >= wanted)
        return {};
    // A soft limit below is raised to the hard one, as the user allows: the margin counts only
    // what the start takes.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
        const rlimit raised = {limit.rlim_max, limit.rlim_max};
        if (::setrlimit(RLIMIT_AS, &raised) == 0)
            return {};
    }
    return platform::translated(
               "Startup",
               "too little memory may be used (ulimit -v %1): the program needs %2 MB more")
        .arg(limit.rlim_cur / 1024)
        .arg((wanted - limit.rlim_cur + (1 << 20) - 1) >> 20);
}

} // namespace

void keepOneHeapUnderALimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        ::mallopt(M_ARENA_MAX, 1);
}

QString resourceShortage()
{
    for (const auto check : {descriptorShortage, addressSpaceShortage}) {
        if (const QString problem = check(); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace startup
