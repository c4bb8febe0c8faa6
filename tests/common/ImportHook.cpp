/*
 * Redirects one loaded module's calls to a system function by overwriting the matching slots of
 * its import address table. The constructor looks up both addresses and patches the slots; the
 * destructor runs the same patch with the addresses swapped. No reference is taken on the module,
 * so it must stay loaded while the object lives.
 */
#include "common/ImportHook.h"

#ifdef _WIN32
#include <windows.h>

ImportHook::ImportHook(const wchar_t *module, const char *dll, const char *function, void *replacement)
    : m_replacement(replacement)
{
    m_module = GetModuleHandleW(module && *module ? module : nullptr);
    const HMODULE system = GetModuleHandleA(dll);
    if (!m_module || !system)
        return;
    // The address the loader put into the import tables (forwarded exports
    // followed to their end, as the loader does).
    m_original = reinterpret_cast<void *>(GetProcAddress(system, function));
    if (!m_original)
        return;
    patch(m_original, m_replacement);
}

ImportHook::~ImportHook()
{
    if (m_slots > 0)
        patch(m_replacement, m_original);
}

void ImportHook::patch(void *from, void *to)
{
    auto *base = static_cast<BYTE *>(m_module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    // Offsets in the headers count from the load address, so adding base is enough.
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    int count = 0;
    // A descriptor with a zero Name ends this list, a zero slot the inner one.
    for (auto *d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress); d->Name; ++d) {
        for (auto *slot = reinterpret_cast<IMAGE_THUNK_DATA *>(base + d->FirstThunk); slot->u1.Function; ++slot) {
            // Matching by address also finds functions imported by ordinal.
            if (reinterpret_cast<void *>(slot->u1.Function) != from)
                continue;
            DWORD old = 0;
            // Import pages may be read-only; a slot that cannot be unlocked stays unchanged and
            // uncounted.
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old))
                continue;
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(to);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            ++count;
        }
    }
    m_slots = count;
}

#endif
