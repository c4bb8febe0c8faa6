#pragma once
// While it lives, this process cannot make a file longer than 'bytes': a
// write past it fails as on a full disk (EFBIG instead of ENOSPC, but the
// same failed write for the code). The signal such a write raises is ignored
// meanwhile. Linux only: a test program built for Windows too includes it
// behind #ifndef _WIN32 and uses a full disk there (FullDisk).
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old = {};
    void (*m_handler)(int) = nullptr;
};
