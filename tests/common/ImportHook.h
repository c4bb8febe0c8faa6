#pragma once
// Windows only: puts a function of the test in place of a system function
// that one module of this process calls, by rewriting that module's import
// table, for the life of the object. The tests use it to see, or to act at,
// the moment the program calls the system: a write that fails, a wait for a
// lock. Calls made by other modules are left alone.
#ifdef _WIN32

class ImportHook
{
public:
    // module: the file name of a loaded module ("Qt6Core.dll"), or empty for
    // the program itself; dll and function name the system function
    // ("kernel32.dll", "WriteFile"); replacement must have its signature.
    ImportHook(const wchar_t *module, const char *dll, const char *function, void *replacement);
    ~ImportHook(); // puts the system function back

    ImportHook(const ImportHook &) = delete;
    ImportHook &operator=(const ImportHook &) = delete;

    // False when the module does not import the function (nothing replaced).
    bool active() const { return m_slots > 0; }
    // The system function itself, for the replacement to call.
    void *original() const { return m_original; }

private:
    void patch(void *from, void *to);

    void *m_module = nullptr;
    void *m_original = nullptr;
    void *m_replacement = nullptr;
    int m_slots = 0;
};

#endif
