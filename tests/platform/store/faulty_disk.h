#pragma once
// A disk that fails on demand, for store tests: while a FaultyDisk lives it is SQLite's default
// file system, passing every call to the real one except those its fault names. Root ignores
// file permissions and a test cannot fill the disk, so this is how a test sees a full disk or a
// read-only file.
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <new>

namespace lantern::testing {

enum class DiskFault {
  None,
  Full,      // writes, truncation and growing the WAL index fail as on a full disk
  ReadOnly,  // every write is refused as on a read-only file
  NoCreate,  // files that do not exist cannot be made, as in a read-only folder
};

class FaultyDisk {
 public:
  FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyDisk::open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  void fail(DiskFault fault) { fault_ = fault; }

 private:
  struct File {
    sqlite3_file base;
    FaultyDisk* disk;
    sqlite3_file* real;
  };

  static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }
  static DiskFault fault(sqlite3_file* f) { return self(f)->disk->fault_; }
  static int writeError(DiskFault fault) {
    return fault == DiskFault::Full ? SQLITE_FULL : SQLITE_READONLY;
  }
  static bool writesFail(DiskFault fault) {
    return fault == DiskFault::Full || fault == DiskFault::ReadOnly;
  }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
    File* f = self(file);
    f->base.pMethods = nullptr;
    f->disk = disk;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    if (disk->fault_ == DiskFault::NoCreate && name && (flags & SQLITE_OPEN_CREATE)) {
      int exists = 0;
      disk->real_->xAccess(disk->real_, name, SQLITE_ACCESS_EXISTS, &exists);
      if (!exists) return SQLITE_CANTOPEN;
    }
    // A read-only file opens, as the real one does when it may not write: for reading.
    if (disk->fault_ == DiskFault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = disk->real_->xOpen(disk->real_, name, f->real, flags, out);
    if (rc != SQLITE_OK) return rc;
    disk->methods_ = *f->real->pMethods;
    disk->methods_.xClose = &FaultyDisk::close;
    disk->methods_.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) {
      return real(p)->pMethods->xRead(real(p), b, n, o);
    };
    disk->methods_.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 o) {
      if (writesFail(fault(p))) return writeError(fault(p));
      return real(p)->pMethods->xWrite(real(p), b, n, o);
    };
    disk->methods_.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
      if (writesFail(fault(p))) return writeError(fault(p));
      return real(p)->pMethods->xTruncate(real(p), size);
    };
    disk->methods_.xSync = [](sqlite3_file* p, int flags) {
      return real(p)->pMethods->xSync(real(p), flags);
    };
    disk->methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
      return real(p)->pMethods->xFileSize(real(p), size);
    };
    disk->methods_.xLock = [](sqlite3_file* p, int l) {
      return real(p)->pMethods->xLock(real(p), l);
    };
    disk->methods_.xUnlock = [](sqlite3_file* p, int l) {
      return real(p)->pMethods->xUnlock(real(p), l);
    };
    disk->methods_.xCheckReservedLock = [](sqlite3_file* p, int* r) {
      return real(p)->pMethods->xCheckReservedLock(real(p), r);
    };
    disk->methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) {
      return real(p)->pMethods->xFileControl(real(p), op, arg);
    };
    disk->methods_.xSectorSize = [](sqlite3_file* p) {
      return real(p)->pMethods->xSectorSize(real(p));
    };
    disk->methods_.xDeviceCharacteristics = [](sqlite3_file* p) {
      return real(p)->pMethods->xDeviceCharacteristics(real(p));
    };
    disk->methods_.xShmMap = [](sqlite3_file* p, int page, int size, int extend,
                                void volatile** out) {
      // A full disk cannot grow the WAL index: SQLite reports a disk I/O error.
      if (fault(p) == DiskFault::Full && extend) return SQLITE_IOERR_SHMSIZE;
      return real(p)->pMethods->xShmMap(real(p), page, size, extend, out);
    };
    disk->methods_.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
      return real(p)->pMethods->xShmLock(real(p), offset, n, flags);
    };
    disk->methods_.xShmBarrier = [](sqlite3_file* p) { real(p)->pMethods->xShmBarrier(real(p)); };
    disk->methods_.xShmUnmap = [](sqlite3_file* p, int del) {
      return real(p)->pMethods->xShmUnmap(real(p), del);
    };
    disk->methods_.xFetch = [](sqlite3_file* p, sqlite3_int64 o, int n, void** out) {
      *out = nullptr;  // no memory-mapped reads: every read goes through xRead
      (void)p;
      (void)o;
      (void)n;
      return SQLITE_OK;
    };
    disk->methods_.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    f->base.pMethods = &disk->methods_;
    return SQLITE_OK;
  }

  static int close(sqlite3_file* p) {
    int rc = real(p)->pMethods->xClose(real(p));
    p->pMethods = nullptr;
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::atomic<DiskFault> fault_{DiskFault::None};
};

}  // namespace lantern::testing
