// A piece of a test run in a child process of its own, so that what it does to
// the process stays there: a limit on its memory, a signal, the end of it. The
// child tells the test what it saw in a line of text; a child that hangs is
// ended after a minute.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' own allocator answers for the heap (their headers are not
// always installed with their libraries).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>

struct EsitoFiglio {
    int stato = 0;     // as waitpid gives it
    std::string detto; // what the child wrote
    bool finito(int codice) const { return WIFEXITED(stato) && WEXITSTATUS(stato) == codice; }
    bool ucciso(int segnale) const { return WIFSIGNALED(stato) && WTERMSIG(stato) == segnale; }
    std::string comeFinito() const {
        if (WIFEXITED(stato)) return "uscito con " + std::to_string(WEXITSTATUS(stato));
        if (WIFSIGNALED(stato)) return "ucciso dal segnale " + std::to_string(WTERMSIG(stato));
        return "stato " + std::to_string(stato);
    }
};

// The memory the process has mapped now, in bytes (its address space).
inline std::size_t spazioIndirizzi() {
    std::ifstream f("/proc/self/statm");
    std::size_t pagine = 0;
    f >> pagine;
    return pagine * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Whether the tests run under a sanitizer, whose own memory rules out a limit
// on the address space.
constexpr bool kSottoSanitizer =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

// Memory the heap has handed out and not had back, in bytes.
inline std::size_t heapInUso() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// f(detto) in a child; its return value is the child's exit code.
inline EsitoFiglio inUnFiglio(const std::function<int(std::string& detto)>& f) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {-1, "pipe non riuscita"};
    const pid_t figlio = ::fork();
    if (figlio < 0) return {-1, "fork non riuscita"};
    if (figlio == 0) {
        ::close(tubo[0]);
        const rlimit niente{0, 0};
        ::setrlimit(RLIMIT_CORE, &niente);
        ::alarm(60);
        std::string detto;
        int codice = 0;
        try {
            codice = f(detto);
        } catch (const std::exception& e) {
            detto += std::string(" eccezione: ") + e.what();
            codice = 90;
        } catch (...) {
            detto += " eccezione sconosciuta";
            codice = 91;
        }
        for (std::size_t fatto = 0; fatto < detto.size();) {
            const ssize_t n = ::write(tubo[1], detto.data() + fatto, detto.size() - fatto);
            if (n <= 0) break;
            fatto += static_cast<std::size_t>(n);
        }
        ::_exit(codice);
    }
    ::close(tubo[1]);
    EsitoFiglio e;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        e.detto.append(buf, static_cast<std::size_t>(n));
    }
    ::close(tubo[0]);
    while (::waitpid(figlio, &e.stato, 0) < 0 && errno == EINTR) {
    }
    return e;
}

// A limit on the address space of this process (a child's): `oltre` bytes
// beyond what it has mapped now.
inline void limitaMemoria(std::size_t oltre) {
    const rlim_t limite = spazioIndirizzi() + oltre;
    const rlimit r{limite, limite};
    ::setrlimit(RLIMIT_AS, &r);
}
