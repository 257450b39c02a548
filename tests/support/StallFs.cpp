// SPDX-License-Identifier: MIT
// A file system of the tests' own that stands in for a network home that hangs: it passes every
// call through to a folder on the machine, except that the calls of a chosen process wait until
// they are let go, as those to a hung NFS or sshfs server do.
//
//   stallfs FOLDER CONTROL MOUNTPOINT [fuse options]
//
// CONTROL is a file read at every call (an absolute path, or one from the folder it starts in):
// "pid N [PATH]" holds the calls of process N, "name NAME [PATH]" those of every process of that
// command name, on PATH (within the mount, "/" first) and what lies below it, or on everything
// without PATH; anything else (or no file) holds nothing. A call already held goes on once
// CONTROL no longer names it.
#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

std::string g_folder;
std::string g_control;

std::string real(const char *path)
{
    return g_folder + path;
}

std::string firstLine(const std::string &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process a thread belongs to, as the kernel names the caller by its thread.
std::string processOf(pid_t thread)
{
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Tgid:", 0) == 0)
            return std::to_string(std::atol(line.c_str() + 5));
    return std::to_string(thread);
}

bool held(pid_t thread, const char *path)
{
    std::istringstream control(firstLine(g_control));
    std::string kind;
    std::string whom;
    std::string below;
    control >> kind >> whom >> below;
    const std::string called = path;
    if (!below.empty() && called != below && called.rfind(below + '/', 0) != 0)
        return false;
    if (kind == "pid")
        return whom == processOf(thread);
    if (kind == "name")
        return whom == firstLine("/proc/" + processOf(thread) + "/comm");
    return false;
}

// Every call waits here first while its caller is held; false when the kernel has given the
// call up because its caller was killed, as a hung NFS server's callers can be.
bool gate(const char *path)
{
    const pid_t caller = fuse_get_context()->pid;
    while (held(caller, path)) {
        if (fuse_interrupted())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int result(int status)
{
    return status < 0 ? -errno : status;
}

int doGetattr(const char *path, struct stat *st, fuse_file_info *)
{
    if (!gate(path))
        return -EINTR;
    return result(::lstat(real(path).c_str(), st));
}

int doReadlink(const char *path, char *buffer, size_t size)
{
    if (!gate(path))
        return -EINTR;
    const ssize_t length = ::readlink(real(path).c_str(), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

int doReaddir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *,
              fuse_readdir_flags)
{
    if (!gate(path))
        return -EINTR;
    DIR *dir = ::opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent *entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(dir);
    return 0;
}

int doOpen(const char *path, fuse_file_info *fi)
{
    if (!gate(path))
        return -EINTR;
    const int fd = ::open(real(path).c_str(), fi->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    // Read by the kernel each time, so that a held reader never takes the page cache's copy.
    fi->direct_io = 1;
    return 0;
}

int doCreate(const char *path, mode_t mode, fuse_file_info *fi)
{
    if (!gate(path))
        return -EINTR;
    const int fd = ::open(real(path).c_str(), fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    fi->direct_io = 1;
    return 0;
}

int doRead(const char *path, char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    if (!gate(path))
        return -EINTR;
    return result(int(::pread(int(fi->fh), buffer, size, offset)));
}

int doWrite(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    if (!gate(path))
        return -EINTR;
    return result(int(::pwrite(int(fi->fh), buffer, size, offset)));
}

int doRelease(const char *, fuse_file_info *fi)
{
    ::close(int(fi->fh));
    return 0;
}

int doMkdir(const char *path, mode_t mode)
{
    if (!gate(path))
        return -EINTR;
    return result(::mkdir(real(path).c_str(), mode));
}

int doUnlink(const char *path)
{
    if (!gate(path))
        return -EINTR;
    return result(::unlink(real(path).c_str()));
}

int doRmdir(const char *path)
{
    if (!gate(path))
        return -EINTR;
    return result(::rmdir(real(path).c_str()));
}

int doSymlink(const char *target, const char *path)
{
    if (!gate(path))
        return -EINTR;
    return result(::symlink(target, real(path).c_str()));
}

int doRename(const char *from, const char *to, unsigned int flags)
{
    if (!gate(from) || !gate(to))
        return -EINTR;
    if (flags)
        return -EINVAL;
    return result(::rename(real(from).c_str(), real(to).c_str()));
}

int doChmod(const char *path, mode_t mode, fuse_file_info *)
{
    if (!gate(path))
        return -EINTR;
    return result(::chmod(real(path).c_str(), mode));
}

int doTruncate(const char *path, off_t size, fuse_file_info *fi)
{
    if (!gate(path))
        return -EINTR;
    return result(fi ? ::ftruncate(int(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

int doUtimens(const char *path, const timespec times[2], fuse_file_info *)
{
    if (!gate(path))
        return -EINTR;
    return result(::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

void *doInit(fuse_conn_info *, fuse_config *config)
{
    // Every look goes to this process, never to the kernel's copy of an answer.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    // A held call whose caller is killed is given up, so that the caller can end.
    config->intr = 1;
    config->intr_signal = SIGUSR1;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER CONTROL MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    char resolved[PATH_MAX];
    if (!::realpath(argv[1], resolved)) {
        std::perror(argv[1]);
        return 2;
    }
    g_folder = resolved;
    // fuse_main goes to the root folder, even in the foreground.
    g_control = argv[2];
    if (g_control.front() != '/' && ::getcwd(resolved, sizeof resolved))
        g_control = std::string(resolved) + '/' + g_control;
    fuse_operations operations = {};
    operations.getattr = doGetattr;
    operations.readlink = doReadlink;
    operations.readdir = doReaddir;
    operations.open = doOpen;
    operations.create = doCreate;
    operations.read = doRead;
    operations.write = doWrite;
    operations.release = doRelease;
    operations.mkdir = doMkdir;
    operations.unlink = doUnlink;
    operations.rmdir = doRmdir;
    operations.symlink = doSymlink;
    operations.rename = doRename;
    operations.chmod = doChmod;
    operations.truncate = doTruncate;
    operations.utimens = doUtimens;
    operations.init = doInit;
    // The library tells a held call of its caller's end by this signal, which must not end this
    // process.
    struct sigaction action = {};
    action.sa_handler = [](int) {
    };
    ::sigaction(SIGUSR1, &action, nullptr);
    // The mount point and the options are fuse_main's.
    argv[2] = argv[0];
    return fuse_main(argc - 2, argv + 2, &operations, nullptr);
}
