/*
 * Counts nested batches on the store, so that only the outermost one's end can commit their
 * changes.
 */
#include "engine/prefs/PreferenceStore.h"

namespace engine {

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) {
  ++store_.batchDepth_;
}

PreferenceStore::Batch::~Batch() {
  if (--store_.batchDepth_ > 0) return;
  if (!store_.batchChanged_) return;
  store_.batchChanged_ = false;
  ++store_.commits_;
  store_.endBatch();
}

}  // namespace engine
