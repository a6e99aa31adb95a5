#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// A Java class reached through the bridge, by its full name ("android.content.Intent").
struct JavaClass {
  std::string name{};
  bool operator==(const JavaClass&) const = default;
};

/// A Java object the bridge handed out; id 0 is null.
struct JavaObject {
  int id = 0;
  std::string className{};
  bool isNull() const { return id == 0; }
  bool operator==(const JavaObject&) const = default;
};

/// A value passed to or returned from Java: nothing (void or null), a string, or an object.
using JavaValue = std::variant<std::monostate, std::string, JavaObject>;

/// A call the Java side refused: an unknown class, field or method, arguments of the wrong
/// kinds, or a null target. The engine's callback boundary logs it.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The bridge to the Android system classes. Every call throws `JavaError` when Java refuses.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual JavaClass findClass(std::string_view name) = 0;
  /// A new object of `type` from its constructor taking `arguments`.
  virtual JavaObject newObject(const JavaClass& type, std::vector<JavaValue> arguments = {}) = 0;
  /// The value of the static field `field` of `type`.
  virtual JavaValue getStatic(const JavaClass& type, std::string_view field) = 0;
  /// Calls the method `method` of `target`.
  virtual JavaValue call(const JavaObject& target, std::string_view method,
                         std::vector<JavaValue> arguments = {}) = 0;
  /// Calls the static method `method` of `type`.
  virtual JavaValue callStatic(const JavaClass& type, std::string_view method,
                               std::vector<JavaValue> arguments = {}) = 0;
  /// The activity the game runs in.
  virtual JavaObject currentActivity() = 0;
};

}  // namespace platform
