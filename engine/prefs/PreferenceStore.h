#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

/// The preference store of the running engine.
PreferenceStore& preferences();

/// The persistent key/value store of the player's progress and settings: an integer slot and a
/// string slot under text keys. Each key holds one kind at a time; setting it in the other slot
/// replaces it. Reads take the caller's default for a missing key, and also for a value of the
/// other kind or one that did not survive a check on load: such a read logs one info line naming
/// the key (once per key until it is written again) and never fails.
/// All calls come from the engine's main thread.
class PreferenceStore {
 public:
  /// Makes the writes done while it lives one change of the save: a persistent store writes them
  /// together when the outermost batch ends, so that the file holds either all of them or none.
  /// Reads inside the batch see the new values at once. A batch opened inside another joins it.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store = preferences());
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };

  virtual ~PreferenceStore() = default;

  virtual int getInt(std::string_view key, int defaultValue) = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
  /// Stores the value; a persistent store has written it through when this returns, or when the
  /// batch around it ends (a failure is logged, and the value is kept in memory for the rest of
  /// the run). Storing the value a key already holds changes nothing and writes nothing.
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  /// Removes every key.
  virtual void deleteAll() = 0;

  /// How many changes of the stored values have been committed so far: one per write outside a
  /// batch that changed something, one per outermost batch that changed something.
  uint64_t commits() const { return commits_; }
  /// Moves on with every change of a stored value, in a batch or not, and is never the same for
  /// two stores: a reader that keeps a value read from this store may use it again for as long
  /// as the revision stays the same.
  uint64_t revision() const { return revision_; }

 protected:
  bool inBatch() const { return batchDepth_ > 0; }
  /// Counts a change made outside a batch, or marks the open batch as changing something.
  void countChange() {
    revision_ = nextRevision();
    if (inBatch())
      batchChanged_ = true;
    else
      ++commits_;
  }
  /// Called as the outermost batch ends, after `commits()` has counted it: writes what the
  /// batch changed. Never throws.
  virtual void endBatch() {}

 private:
  int batchDepth_ = 0;
  bool batchChanged_ = false;
  uint64_t commits_ = 0;
  uint64_t revision_ = nextRevision();

  static uint64_t nextRevision() {
    static uint64_t last = 0;
    return ++last;
  }
};

}  // namespace engine
