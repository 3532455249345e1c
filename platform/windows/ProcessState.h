// Process-wide state (singletons and settings) that a test must be able to put back as a
// fresh process has it. Whatever installs such state registers how to undo it.
#pragma once

namespace ZynProcessState {
// Registers a function that puts one piece of process-wide state back; each function is
// kept once however often it is registered.
void registerReset(void (*reset)());
// Runs every registered reset, then resets the platform services, the host's string table
// and the installed UI handler.
void resetAll();
}  // namespace ZynProcessState

// A settable singleton: absent until installed (getInstance() is null), installed by the
// host at start or by a test, removed again by uninstall() or ZynProcessState::resetAll().
template <typename T>
class ZynSingleton {
public:
    static T* getInstance() { return slot(); }
    static T& install() {
        uninstall();
        slot() = new T();
        ZynProcessState::registerReset(&ZynSingleton::uninstall);
        return *slot();
    }
    static void uninstall() {
        delete slot();
        slot() = nullptr;
    }

private:
    static T*& slot() {
        static T* instance = nullptr;
        return instance;
    }
};
