/*
 * Allocates the records hosts hold and, at retirement, pushes them onto an atomic list that is
 * freed with the library's statics.
 */
#include "format/vst2/effect_records.h"

#include <atomic>

namespace korven::vst2 {
namespace {

struct RecordNode {
    vst::AEffect record{};
    RecordNode* next = nullptr;
};
// retireEffectRecord casts a record's address straight back to its node, which works only while
// record is the first member.
static_assert(offsetof(RecordNode, record) == 0);

struct RetiredRecords {
    std::atomic<RecordNode*> head{nullptr};
    ~RetiredRecords() {
        RecordNode* node = head.exchange(nullptr);
        while (node) {
            RecordNode* next = node->next;
            delete node;
            node = next;
        }
    }
};

RetiredRecords& retired() {
    static RetiredRecords list;
    return list;
}

}  // namespace

vst::AEffect* allocateEffectRecord() {
    retired();  // constructed before any record, so destroyed after all of them are retired
    return &(new RecordNode)->record;
}

void retireEffectRecord(vst::AEffect* record) {
    if (record == nullptr) return;
    RecordNode* node = reinterpret_cast<RecordNode*>(record);
    std::atomic<RecordNode*>& head = retired().head;
    node->next = head.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into node->next, so the empty body simply retries
    // with a fresh link.
    while (!head.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

}  // namespace korven::vst2
