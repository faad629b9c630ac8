#pragma once
// Scripts: the game's behaviour, attached to scene objects and driven by the
// World's frame loop through these moments (in frame-loop order, see
// docs/architecture.md):
//
//   onCreate           when the object is made (after its template is built),
//                      or when it is first activated if it was made inactive
//   onStart            before the script's first update
//   onUpdate           once a frame
//   onLateUpdate       once a frame, after every update and the routines
//   onGui              in the immediate-mode GUI pass (from the frame the
//                      script started in; see drawsFromCreation)
//   onDestroy          when its object is destroyed (end of frame)
//   onApplicationQuit  when the application quits
//
// Moments run only while the script is enabled and its object is active.
//
// Invoke by name: a class lists the handlers it answers to:
//
//   class clThing : public tj::Script {
//   public:
//       void NTF_PAUSE();                                  // no argument
//       void NTF_RESULT(const std::shared_ptr<Note>& n);   // one argument
//       TJ_HANDLERS(clThing, TJ_HANDLER(clThing, NTF_PAUSE), TJ_HANDLER(clThing, NTF_RESULT))
//   };
//
// SceneObject::invoke(name, &anyArg) calls the handler when the name is in the
// table; the argument is passed when the std::any holds the parameter's type,
// otherwise the handler gets a default-constructed value.

#include <any>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace tj {

class Script;
using HandlerFn = void (*)(Script&, const std::any*);

class HandlerTable {
public:
    struct Entry {
        std::string_view name;
        HandlerFn fn;
    };
    HandlerTable() = default;
    HandlerTable(std::initializer_list<Entry> entries) : entries_(entries) {}
    HandlerFn find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return e.fn;
        return nullptr;
    }
    // In the order the class lists them.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
    using Arg = void;
};
template <class C, class A>
struct MemberTraits<void (C::*)(A)> {
    using Class = C;
    static constexpr int arity = 1;
    using Arg = std::remove_cvref_t<A>;
};
}  // namespace detail

template <auto Method>
HandlerFn handler() {
    using Traits = detail::MemberTraits<decltype(Method)>;
    using C = typename Traits::Class;
    return [](Script& s, const std::any* arg) {
        auto& self = static_cast<C&>(s);
        if constexpr (Traits::arity == 0) {
            (void)arg;
            (self.*Method)();
        } else {
            using A = typename Traits::Arg;
            if (arg) {
                if (const A* value = std::any_cast<A>(arg)) {
                    (self.*Method)(*value);
                    return;
                }
            }
            (self.*Method)(A{});
        }
    };
}

#define TJ_HANDLER(Class, Name) ::tj::HandlerTable::Entry{#Name, ::tj::handler<&Class::Name>()}
#define TJ_HANDLERS(Class, ...)                                   \
    const ::tj::HandlerTable& handlers() const override {        \
        static const ::tj::HandlerTable table{__VA_ARGS__};      \
        return table;                                             \
    }

class Script : public Component {
public:
    bool enabled = true;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onGui() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    virtual const HandlerTable& handlers() const;

    // True: onGui runs from the GUI pass of the frame the script was made in,
    // before it has started, for a script whose drawing must not miss that
    // frame (a full-screen cover). Its onGui must not rely on onStart.
    virtual bool drawsFromCreation() const { return false; }

    // How soon this script needs a frame while the screen stands still, in
    // real seconds: 0 while it works frame by frame (a step a frame, a move
    // too small to see), the time left on a timer of its own, kNeverDue
    // when only input or a change on screen moves it on. The driver sleeps
    // through a still screen until the soonest of these.
    virtual double dueIn() const { return kNeverDue; }

    // Runs `routine` up to its first wait now; the World resumes it later.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    bool created() const { return created_; }
    bool started() const { return started_; }
    // Enabled and on an active object: its moments run.
    bool isActiveAndEnabled() const;

protected:
    void attached() override;
    void detached() override;

private:
    friend class World;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace tj
