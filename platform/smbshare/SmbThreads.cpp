#include "platform/smbshare/SmbThreads.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <list>
#include <mutex>

// Samba 4.17 keeps the stack of memory frames that every library call opens
// in one global pointer unless the program hands it thread primitives. Two
// threads in the library at once then push and pop each other's frames, and
// the heap is corrupted (seen as "corrupted double-linked list" when the board
// closed while its notices thread waited on the server). The library looks up
// the primitives through the table below, set by smb_thread_set_functions in
// libsamba-util, which libsmbclient itself loads. Samba releases whose frame
// stack is per thread on its own no longer need it, and may not have the
// function: then nothing is to be done.

namespace {

// The table the library reads, laid out as its interface declares it.
struct SmbThreadFunctions {
    int (*createMutex)(const char* name, void** lock, const char* location);
    void (*destroyMutex)(void* lock, const char* location);
    int (*lockMutex)(void* lock, int lockType, const char* location);
    int (*createTls)(const char* name, void** key, const char* location);
    void (*destroyTls)(void** key, const char* location);
    int (*setTls)(void* key, const void* value, const char* location);
    void* (*getTls)(void* key, const char* location);
};

// The library's lock_type for releasing a lock; any other value takes it.
constexpr int kUnlock = 2;

// The library makes its two locks once, when the primitives are handed to
// it, and keeps them for the process's life where a leak checker cannot see
// them: they live here, in the open, never taken down (the library may still
// take a lock as the process ends).
std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

std::list<pthread_mutex_t>& kept()
{
    static auto* mutexes = new std::list<pthread_mutex_t>;
    return *mutexes;
}

int createMutex(const char*, void** lock, const char*)
{
    const std::lock_guard guard(keptLock());
    pthread_mutex_t& mutex = kept().emplace_back();
    pthread_mutex_init(&mutex, nullptr);
    *lock = &mutex;
    return 0;
}

void destroyMutex(void* lock, const char*)
{
    auto* mutex = static_cast<pthread_mutex_t*>(lock);
    pthread_mutex_destroy(mutex);
    const std::lock_guard guard(keptLock());
    kept().remove_if([mutex](const pthread_mutex_t& m) { return &m == mutex; });
}

int lockMutex(void* lock, int lockType, const char*)
{
    auto* mutex = static_cast<pthread_mutex_t*>(lock);
    return lockType == kUnlock ? pthread_mutex_unlock(mutex) : pthread_mutex_lock(mutex);
}

int createTls(const char*, void** key, const char*)
{
    auto* tls = static_cast<pthread_key_t*>(std::malloc(sizeof(pthread_key_t)));
    if (!tls)
        return ENOMEM;
    const int error = pthread_key_create(tls, nullptr);
    if (error != 0) {
        std::free(tls);
        return error;
    }
    *key = tls;
    return 0;
}

void destroyTls(void** key, const char*)
{
    auto* tls = static_cast<pthread_key_t*>(*key);
    if (!tls)
        return;
    pthread_key_delete(*tls);
    std::free(tls);
    *key = nullptr;
}

int setTls(void* key, const void* value, const char*)
{
    return pthread_setspecific(*static_cast<pthread_key_t*>(key), value);
}

// The library asks before it has made its key, on its first call.
void* getTls(void* key, const char*)
{
    return key ? pthread_getspecific(*static_cast<pthread_key_t*>(key)) : nullptr;
}

// The library keeps the table's address, not a copy.
const SmbThreadFunctions kPosixThreads{createMutex, destroyMutex, lockMutex, createTls,
                                       destroyTls,  setTls,       getTls};

} // namespace

void makeSmbLibraryThreadSafe()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using SetFunctions = int (*)(const SmbThreadFunctions*);
        // Looked up rather than linked: the function lives in one of Samba's
        // own libraries, not in libsmbclient's interface.
        const auto set =
            reinterpret_cast<SetFunctions>(dlsym(RTLD_DEFAULT, "smb_thread_set_functions"));
        if (set)
            set(&kPosixThreads);
    });
}
