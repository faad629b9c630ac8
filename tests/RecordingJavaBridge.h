/*
 * Test code scripts a bridge through the answers table, runs the code under test, then reads the
 * calls in the order they came. Binding a class stores its name and hands out a number. Later
 * calls turn that number back into the name, so the record holds readable class names instead of
 * ids. Instances are recorded by number only.
 */
#pragma once
// A Java bridge that records every call and answers from a table by method
// or field name. It installs itself for its lifetime and puts the previous
// bridge back when it goes.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JavaBridge.h"

namespace tjtest {

class RecordingJavaBridge : public tj::JavaBridge {
public:
    struct Call {
        std::string kind;    // bindClass, callStatic, getStaticField, newObject, call, currentActivity
        std::string target;  // class name (or "object#<id>" for instance calls)
        std::string name;    // method, field or class name
        std::string signature;
        std::vector<tj::JavaValue> args;
    };

    std::vector<Call> calls;
    std::map<std::string, tj::JavaValue, std::less<>> answers;  // by method or field name

    // The exchange runs while the members are being initialised, and the returned pointer is what
    // the destructor puts back. Nested bridges must therefore be destroyed in reverse order of
    // creation.
    RecordingJavaBridge() : previous_(tj::setJavaBridge(this)) {}
    ~RecordingJavaBridge() override { tj::setJavaBridge(previous_); }
    RecordingJavaBridge(const RecordingJavaBridge&) = delete;
    RecordingJavaBridge& operator=(const RecordingJavaBridge&) = delete;

    bool available() const override { return true; }

    tj::JavaRef bindClass(std::string_view className) override {
        classes_.emplace_back(className);
        calls.push_back({"bindClass", "", std::string(className), "", {}});
        // The id is the count after the push, so the first class gets 1 and 0 names none. Binding
        // the same name twice gives two ids.
        return {classes_.size()};
    }
    tj::JavaValue callStatic(tj::JavaRef javaClass, std::string_view method, std::string_view signature,
                             std::span<const tj::JavaValue> args) override {
        calls.push_back({"callStatic", nameOf(javaClass), std::string(method), std::string(signature),
                         {args.begin(), args.end()}});
        return answer(method);
    }
    tj::JavaValue getStaticField(tj::JavaRef javaClass, std::string_view field, std::string_view signature) override {
        calls.push_back({"getStaticField", nameOf(javaClass), std::string(field), std::string(signature), {}});
        return answer(field);
    }
    tj::JavaRef newObject(tj::JavaRef javaClass, std::string_view signature,
                          std::span<const tj::JavaValue> args) override {
        calls.push_back({"newObject", nameOf(javaClass), "", std::string(signature), {args.begin(), args.end()}});
        // Objects get 1000, 1001 and so on, which stays clear of kActivity for the first 8000
        // objects.
        return {nextObject_++};
    }
    tj::JavaValue call(tj::JavaRef object, std::string_view method, std::string_view signature,
                       std::span<const tj::JavaValue> args) override {
        calls.push_back({"call", "object#" + std::to_string(object.id), std::string(method), std::string(signature),
                         {args.begin(), args.end()}});
        return answer(method);
    }
    tj::JavaRef currentActivity() override {
        calls.push_back({"currentActivity", "", "", "", {}});
        return {kActivity};
    }

    static constexpr uint64_t kActivity = 9000;

private:
    std::string nameOf(tj::JavaRef ref) const {
        // Ids start at 1 and the vector at 0, so id 2 reads classes_[1]. An id outside the bound
        // classes, such as 0, is recorded as "?".
        return ref.id >= 1 && ref.id <= classes_.size() ? classes_[ref.id - 1] : "?";
    }
    tj::JavaValue answer(std::string_view name) const {
        // Static methods, instance methods and fields share this lookup, so equal names get equal
        // answers whatever the class. A name without an entry gives a default JavaValue. The
        // transparent std::less<> lets find take the view without building a string.
        auto it = answers.find(name);
        return it == answers.end() ? tj::JavaValue{} : it->second;
    }

    tj::JavaBridge* previous_;
    std::vector<std::string> classes_;
    uint64_t nextObject_ = 1000;
};

}  // namespace tjtest
