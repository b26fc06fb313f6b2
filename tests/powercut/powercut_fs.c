/* A file system for power-cut tests: it passes every call through to a backing folder and keeps,
 * for each file written since its last fsync, the content it had then. On SIGUSR1 it drops what
 * was not flushed, as a power cut does: each such file goes back to its last flushed content (a
 * file created and never flushed is left empty, the way a journalled file system with delayed
 * allocation shows one after a crash). Names, renames and deletions are kept: the cut loses file
 * data only. SIGUSR2 counts everything as flushed (the write-back of a machine left running).
 * After each signal the count of signals handled is written to STATUS.
 * Usage: powercut_fs BACKING STATUS MOUNTPOINT [fuse options]   (STATUS an absolute path)
 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

static const char* backing;
static const char* statusPath;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* One file written since its last fsync: its inode, a descriptor to write it back through, and
 * its flushed content. */
struct Dirty {
    ino_t ino;
    int fd;
    char* data;
    size_t size;
    struct Dirty* next;
};
static struct Dirty* dirty;

static void full(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", backing, path); }

static struct Dirty* find(ino_t ino) {
    for (struct Dirty* d = dirty; d; d = d->next)
        if (d->ino == ino)
            return d;
    return NULL;
}

/* Before the first change to fd's file since its last flush: keep what it holds now (nothing for
 * a new file). */
static void willChange(int fd, int created) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    pthread_mutex_lock(&lock);
    if (!find(st.st_ino)) {
        struct Dirty* d = calloc(1, sizeof(*d));
        /* The file's own descriptor may be write-only or appending: the layer opens it anew. */
        char self[64];
        snprintf(self, sizeof(self), "/proc/self/fd/%d", fd);
        d->ino = st.st_ino;
        d->fd = open(self, O_RDWR);
        if (!created && st.st_size > 0 && d->fd >= 0) {
            d->data = malloc(st.st_size);
            ssize_t got = pread(d->fd, d->data, st.st_size, 0);
            d->size = got > 0 ? (size_t)got : 0;
        }
        d->next = dirty;
        dirty = d;
    }
    pthread_mutex_unlock(&lock);
}

static void flushed(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    pthread_mutex_lock(&lock);
    for (struct Dirty** p = &dirty; *p; p = &(*p)->next) {
        if ((*p)->ino == st.st_ino) {
            struct Dirty* d = *p;
            *p = d->next;
            close(d->fd);
            free(d->data);
            free(d);
            break;
        }
    }
    pthread_mutex_unlock(&lock);
}

/* The cut (drop) or the write-back (keep) of every file not flushed. */
static void settleAll(int drop) {
    pthread_mutex_lock(&lock);
    while (dirty) {
        struct Dirty* d = dirty;
        dirty = d->next;
        if (drop) {
            if (ftruncate(d->fd, 0) == 0 && d->size)
                (void)!pwrite(d->fd, d->data, d->size, 0);
        }
        close(d->fd);
        free(d->data);
        free(d);
    }
    pthread_mutex_unlock(&lock);
}

static void* signals(void* arg) {
    sigset_t* set = arg;
    int count = 0;
    for (;;) {
        int sig = 0;
        if (sigwait(set, &sig) != 0)
            continue;
        settleAll(sig == SIGUSR1);
        char tmp[PATH_MAX];
        snprintf(tmp, sizeof(tmp), "%s.tmp", statusPath);
        FILE* f = fopen(tmp, "w");
        if (f) {
            fprintf(f, "%d\n", ++count);
            fclose(f);
            rename(tmp, statusPath);
        }
    }
    return NULL;
}

#define PATHED(p) char real[PATH_MAX]; full(real, p)

static int pc_getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    if (fi)
        return fstat(fi->fh, st) ? -errno : 0;
    PATHED(path);
    return lstat(real, st) ? -errno : 0;
}
static int pc_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t off, struct fuse_file_info* fi,
                      enum fuse_readdir_flags flags) {
    (void)off; (void)fi; (void)flags;
    PATHED(path);
    DIR* dir = opendir(real);
    if (!dir)
        return -errno;
    struct dirent* e;
    while ((e = readdir(dir))) {
        struct stat st;
        memset(&st, 0, sizeof(st));
        st.st_ino = e->d_ino;
        st.st_mode = e->d_type << 12;
        if (fill(buf, e->d_name, &st, 0, 0))
            break;
    }
    closedir(dir);
    return 0;
}
static int pc_mkdir(const char* path, mode_t mode) { PATHED(path); return mkdir(real, mode) ? -errno : 0; }
static int pc_rmdir(const char* path) { PATHED(path); return rmdir(real) ? -errno : 0; }
static int pc_unlink(const char* path) { PATHED(path); return unlink(real) ? -errno : 0; }
static int pc_symlink(const char* to, const char* path) { PATHED(path); return symlink(to, real) ? -errno : 0; }
static int pc_readlink(const char* path, char* buf, size_t size) {
    PATHED(path);
    ssize_t n = readlink(real, buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = 0;
    return 0;
}
static int pc_rename(const char* from, const char* to, unsigned int flags) {
    char a[PATH_MAX], b[PATH_MAX];
    full(a, from);
    full(b, to);
    return renameat2(AT_FDCWD, a, AT_FDCWD, b, flags) ? -errno : 0;
}
static int pc_link(const char* from, const char* to) {
    char a[PATH_MAX], b[PATH_MAX];
    full(a, from);
    full(b, to);
    return link(a, b) ? -errno : 0;
}
static int pc_chmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
    if (fi)
        return fchmod(fi->fh, mode) ? -errno : 0;
    PATHED(path);
    return chmod(real, mode) ? -errno : 0;
}
static int pc_chown(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* fi) {
    (void)fi;
    PATHED(path);
    return lchown(real, uid, gid) ? -errno : 0;
}
static int pc_truncate(const char* path, off_t size, struct fuse_file_info* fi) {
    if (fi) {
        willChange(fi->fh, 0);
        return ftruncate(fi->fh, size) ? -errno : 0;
    }
    PATHED(path);
    int fd = open(real, O_WRONLY);
    if (fd < 0)
        return -errno;
    willChange(fd, 0);
    int r = ftruncate(fd, size) ? -errno : 0;
    close(fd);
    return r;
}
static int pc_utimens(const char* path, const struct timespec ts[2], struct fuse_file_info* fi) {
    if (fi)
        return futimens(fi->fh, ts) ? -errno : 0;
    PATHED(path);
    return utimensat(AT_FDCWD, real, ts, AT_SYMLINK_NOFOLLOW) ? -errno : 0;
}
static int pc_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    PATHED(path);
    int fd = open(real, fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = fd;
    willChange(fd, 1);
    return 0;
}
static int pc_open(const char* path, struct fuse_file_info* fi) {
    PATHED(path);
    int fd = open(real, fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = fd;
    if (fi->flags & O_TRUNC)
        willChange(fd, 1);
    return 0;
}
static int pc_read(const char* path, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
    (void)path;
    ssize_t n = pread(fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}
static int pc_write(const char* path, const char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
    (void)path;
    willChange(fi->fh, 0);
    ssize_t n = pwrite(fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}
static int pc_statfs(const char* path, struct statvfs* st) { PATHED(path); return statvfs(real, st) ? -errno : 0; }
static int pc_release(const char* path, struct fuse_file_info* fi) { (void)path; close(fi->fh); return 0; }
static int pc_fsync(const char* path, int datasync, struct fuse_file_info* fi) {
    (void)path;
    if ((datasync ? fdatasync(fi->fh) : fsync(fi->fh)) != 0)
        return -errno;
    flushed(fi->fh);
    return 0;
}
static int pc_fallocate(const char* path, int mode, off_t off, off_t len, struct fuse_file_info* fi) {
    (void)path;
    willChange(fi->fh, 0);
    return fallocate(fi->fh, mode, off, len) ? -errno : 0;
}
static int pc_setxattr(const char* path, const char* name, const char* value, size_t size, int flags) {
    PATHED(path);
    return lsetxattr(real, name, value, size, flags) ? -errno : 0;
}
static int pc_getxattr(const char* path, const char* name, char* value, size_t size) {
    PATHED(path);
    ssize_t n = lgetxattr(real, name, value, size);
    return n < 0 ? -errno : (int)n;
}
static int pc_listxattr(const char* path, char* list, size_t size) {
    PATHED(path);
    ssize_t n = llistxattr(real, list, size);
    return n < 0 ? -errno : (int)n;
}
static int pc_removexattr(const char* path, const char* name) {
    PATHED(path);
    return lremovexattr(real, name) ? -errno : 0;
}
static int pc_access(const char* path, int mask) { PATHED(path); return access(real, mask) ? -errno : 0; }

static void* pc_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    (void)conn;
    cfg->use_ino = 1;
    cfg->direct_io = 1;  /* every write reaches the layer, none waits in the kernel's cache */
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    return NULL;
}

static const struct fuse_operations ops = {
    .init = pc_init, .getattr = pc_getattr, .readdir = pc_readdir, .mkdir = pc_mkdir, .rmdir = pc_rmdir,
    .unlink = pc_unlink, .symlink = pc_symlink, .readlink = pc_readlink, .rename = pc_rename, .link = pc_link,
    .chmod = pc_chmod, .chown = pc_chown, .truncate = pc_truncate, .utimens = pc_utimens, .create = pc_create,
    .open = pc_open, .read = pc_read, .write = pc_write, .statfs = pc_statfs, .release = pc_release,
    .fsync = pc_fsync, .fallocate = pc_fallocate, .setxattr = pc_setxattr, .getxattr = pc_getxattr,
    .listxattr = pc_listxattr, .removexattr = pc_removexattr, .access = pc_access,
};

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s BACKING STATUS MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    static char real[PATH_MAX];
    if (!realpath(argv[1], real))
        return 2;
    backing = real;
    statusPath = argv[2][0] == '/' ? argv[2] : NULL;
    if (!statusPath) {
        fprintf(stderr, "STATUS must be an absolute path\n");
        return 2;
    }
    static sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &set, NULL);
    pthread_t thread;
    pthread_create(&thread, NULL, signals, &set);
    argv[2] = argv[0];
    return fuse_main(argc - 2, argv + 2, &ops, NULL);
}
