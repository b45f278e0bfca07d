/*
 * Tests the notification centre: who is called for an id and in what order, which values a posting
 * carries, and how the records passed to listeners return to a shared pool. Most tests register
 * member functions of a Recorder, post with Notify and then compare what the Recorder kept. Its
 * hook lets a test act on the centre while a delivery is still running, which is how nested
 * postings and list changes are covered. The fixture resets the centre around its tests, but the
 * pool lives on, so pool sizes are compared with one taken earlier in the same test.
 */
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two unrelated object types, so that a stored Tile pointer read as the other type can be shown to
// fail.
struct Tile : engine::Object {};
struct OtherObject : engine::Object {};

// Remembers every delivery it gets; `during` runs inside the call, to act on the centre mid-delivery.
struct Recorder {
    // The id and values are copied at once because the record is cleared after delivery. The hook
    // runs last, so a delivery is already noted when the hook throws or posts again.
    void OnNote(Notification& note) {
        ids.push_back(note.id());
        infos.push_back(note.InfoData());
        records.push_back(&note);
        if (during) during(note);
    }
    // A second handler on the same receiver, needed to show that removal looks at the method as
    // well as the receiver.
    void OnOtherNote(const Notification& note) { otherIds.push_back(note.id()); }

    std::vector<NotificationID> ids;
    // Grows in step with ids: infos[1] holds the values of the second delivery.
    std::vector<std::vector<NotificationInfo>> infos;
    // Addresses of pooled records, not copies. Tests read them after delivery to see the cleared
    // state, which relies on the pool keeping the records alive.
    std::vector<const Notification*> records;
    std::vector<NotificationID> otherIds;
    std::function<void(Notification&)> during;
};

// Every test starts from a centre without listeners; the pool is class-wide, so tests measure it relative.
class NotificationCenterTest : public ::testing::Test {
protected:
    // Recorders are locals of the test body and are gone by now, so the centre still pointing at
    // them must not reach the next test.
    ~NotificationCenterTest() override { Singleton<NotificationCenter>::ResetForTests(); }

    // Leaves at least one record in the pool, so a delivery reuses one and a record that fails to come back
    // shows as a smaller pool.
    void WarmPool() {
        Recorder warm;
        center.AddListener(NotificationID::TRANSITION_END, &warm, &Recorder::OnNote);
        center.Notify(NotificationID::TRANSITION_END);
        // Clears the whole list of this id. It has to happen before the function returns, or the
        // centre would keep a pointer to the dead local Recorder.
        center.RemoveListener(NotificationID::TRANSITION_END);
    }

    // Static so that it can initialise the reference below. The reset must come before Instance,
    // since a reference taken earlier would name the discarded centre.
    static NotificationCenter& FreshCenter() {
        Singleton<NotificationCenter>::ResetForTests();
        return NotificationCenter::Instance();
    }

    NotificationCenter& center = FreshCenter();
};

// An id can lack listeners in three ways: never used, its last listener removed singly, or its
// list cleared. All three must look alike, so an empty list left behind may not count as a
// listener.
TEST_F(NotificationCenterTest, PostingWithoutListenersCallsNothingAndLeavesThePoolUnchanged) {
    struct Case {
        std::string name;
        NotificationID id;
        std::function<void(NotificationCenter&, Recorder&, NotificationID)> arrange;
    };
    const std::vector<Case> cases = {
        {"no entry", NotificationID::GAME_QUIT, [](NotificationCenter&, Recorder&, NotificationID) {}},
        {"last listener removed", NotificationID::FRAME_HOME,
         [](NotificationCenter& c, Recorder& r, NotificationID id) {
             c.AddListener(id, &r, &Recorder::OnNote);
             c.RemoveListener(id, &r, &Recorder::OnNote);
         }},
        {"list cleared", NotificationID::FRAME_OTHER,
         [](NotificationCenter& c, Recorder& r, NotificationID id) {
             c.AddListener(id, &r, &Recorder::OnNote);
             c.RemoveListener(id);
         }},
    };
    for (const auto& [name, id, arrange] : cases) {
        SCOPED_TRACE(name);
        Recorder recorder;
        arrange(center, recorder, id);
        // Taken after arrange, so that the comparison covers Notify alone.
        const std::size_t poolBefore = Notification::PoolSizeForTests();

        center.Notify(id, 1, 2.5f);

        EXPECT_FALSE(center.HasListener(id));
        EXPECT_TRUE(recorder.ids.empty());
        // An empty pool would grow if a record were made and returned for nobody; a filled one
        // would shrink if a record were taken and kept.
        EXPECT_EQ(Notification::PoolSizeForTests(), poolBefore);
    }
}

TEST_F(NotificationCenterTest, ListenersAreCalledInRegistrationOrderAndRegisteredOncePerId) {
    std::vector<int> order;
    Recorder first, second;
    first.during = [&](Notification&) { order.push_back(1); };
    second.during = [&](Notification&) { order.push_back(2); };
    center.AddListener(NotificationID::FRAME_HOME, &first, &Recorder::OnNote);
    center.AddListener(NotificationID::FRAME_HOME, &second, &Recorder::OnNote);
    // Repeats the first registration and must be ignored, so the order is 1, 2 and not 1, 2, 1.
    center.AddListener(NotificationID::FRAME_HOME, &first, &Recorder::OnNote);
    // The same receiver and method under another id is a separate entry, which the posting below
    // must not reach.
    center.AddListener(NotificationID::FRAME_OTHER, &first, &Recorder::OnNote);

    center.Notify(NotificationID::FRAME_HOME);

    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.ids, std::vector<NotificationID>{NotificationID::FRAME_HOME});
}

TEST_F(NotificationCenterTest, RemovalMatchesReceiverAndMethodOfAFreshlyBuiltListener) {
    Recorder kept, removed;
    center.AddListener(NotificationID::WORD_CLICK, &kept, &Recorder::OnNote);
    center.AddListener(NotificationID::WORD_CLICK, &removed, &Recorder::OnNote);
    center.AddListener(NotificationID::WORD_CLICK, &removed, &Recorder::OnOtherNote);

    // Same method of another receiver, and another method of the receiver, must both stay.
    center.RemoveListener(NotificationID::WORD_CLICK, &removed, &Recorder::OnNote);
    // kept never registered this method, and the next line names an id without listeners, so both
    // calls must change nothing.
    center.RemoveListener(NotificationID::WORD_CLICK, &kept, &Recorder::OnOtherNote);
    center.RemoveListener(NotificationID::WORD_TOUCH_UP, &kept, &Recorder::OnNote);
    center.Notify(NotificationID::WORD_CLICK);

    // Of three registrations one is gone: kept still gets its note, and removed is reached only
    // through OnOtherNote.
    EXPECT_EQ(kept.ids.size(), 1u);
    EXPECT_TRUE(removed.ids.empty());
    EXPECT_EQ(removed.otherIds.size(), 1u);
}

struct BaseReceiver {
    virtual ~BaseReceiver() = default;
    virtual void OnNote(Notification&) { ++calls; }
    int calls = 0;
};
// With engine::Object listed first, the BaseReceiver part may lie at another address than the
// whole object. Comparing receiver addresses without converting them to one type could then take
// one receiver for two.
struct DerivedReceiver : engine::Object, BaseReceiver {};

TEST_F(NotificationCenterTest, AnInheritedHandlerIsOneListenerWhicheverPointerNamesTheReceiver) {
    DerivedReceiver receiver;
    BaseReceiver* asBase = &receiver;
    center.AddListener(NotificationID::GAME_QUIT, &receiver, &BaseReceiver::OnNote);
    // Must be recognised as the registration just made through the derived pointer, so calls ends
    // at 1 and not 2.
    center.AddListener(NotificationID::GAME_QUIT, asBase, &BaseReceiver::OnNote);
    center.Notify(NotificationID::GAME_QUIT);
    EXPECT_EQ(receiver.calls, 1);

    // Removal through the base pointer has to undo what was registered through the derived one.
    center.RemoveListener(NotificationID::GAME_QUIT, asBase, &BaseReceiver::OnNote);
    EXPECT_FALSE(center.HasListener(NotificationID::GAME_QUIT));
}

TEST_F(NotificationCenterTest, ClearingAnIdEndsItsListenersButNotOthersAndItCanBeJoinedAgain) {
    Recorder recorder;
    center.RemoveListener(NotificationID::TUTORIAL_CHECK);  // never used: nothing happens
    center.AddListener(NotificationID::TUTORIAL_CHECK, &recorder, &Recorder::OnNote);
    center.AddListener(NotificationID::TUTORIAL_FINISH, &recorder, &Recorder::OnNote);

    center.RemoveListener(NotificationID::TUTORIAL_CHECK);
    EXPECT_FALSE(center.HasListener(NotificationID::TUTORIAL_CHECK));
    EXPECT_TRUE(center.HasListener(NotificationID::TUTORIAL_FINISH));

    // Clearing must leave nothing behind that makes this registration look like a duplicate.
    center.AddListener(NotificationID::TUTORIAL_CHECK, &recorder, &Recorder::OnNote);
    center.Notify(NotificationID::TUTORIAL_CHECK);
    EXPECT_EQ(recorder.ids, std::vector<NotificationID>{NotificationID::TUTORIAL_CHECK});
}

TEST_F(NotificationCenterTest, InfosArriveInOrderWithTheirTypes) {
    Tile tile;
    Recorder recorder;
    // Both start as a filled 7, so the IsEmpty checks at the end pass only if the hook ran and
    // GetInfo gave back empty values.
    NotificationInfo outOfRangeLow{7}, outOfRangeHigh{7};
    recorder.during = [&](Notification& note) {
        outOfRangeLow = note.GetInfo(-1);
        // The posting has four infos, so this asks for index 4, one past the last. Together with
        // -1 it covers both edges of the valid range.
        outOfRangeHigh = note.GetInfo(note.infoLen());
        EXPECT_EQ(note.GetInfo(0).AsInt(), -3);
        EXPECT_EQ(note.GetInfo(1).AsFloat(), 0.25f);
        EXPECT_EQ(note.GetInfo(2).AsObject<Tile>(), &tile);
        EXPECT_EQ(note.GetInfo(3).AsObject<Tile>(), nullptr);
    };
    center.AddListener(NotificationID::CRYSTAL_CHANGE, &recorder, &Recorder::OnNote);

    // A null with a pointer type is still a posted value: it counts towards the length and reads
    // back as a null Tile, not as an empty info.
    center.Notify(NotificationID::CRYSTAL_CHANGE, -3, 0.25f, &tile, static_cast<Tile*>(nullptr));

    ASSERT_EQ(recorder.infos.size(), 1u);
    // Compares the copy made in OnNote, because the record itself has been cleared by now.
    EXPECT_EQ(recorder.infos[0], (std::vector<NotificationInfo>{-3, 0.25f, &tile, nullptr}));
    EXPECT_TRUE(outOfRangeLow.IsEmpty());
    EXPECT_TRUE(outOfRangeHigh.IsEmpty());
}

TEST_F(NotificationCenterTest, APostingWithoutInfosHasNone) {
    Recorder recorder;
    // Starts at -1, and the flag below at false, so a hook that did not run cannot pass the
    // checks.
    int infoLen = -1;
    bool firstIsEmpty = false;
    recorder.during = [&](Notification& note) {
        infoLen = note.infoLen();
        // Without infos even index 0 is out of range, and reading it must give an empty info
        // instead of throwing.
        firstIsEmpty = note.GetInfo(0).IsEmpty();
    };
    center.AddListener(NotificationID::GAME_JUDGE_RIGHT, &recorder, &Recorder::OnNote);

    center.Notify(NotificationID::GAME_JUDGE_RIGHT);

    EXPECT_EQ(infoLen, 0);
    EXPECT_TRUE(firstIsEmpty);
    ASSERT_EQ(recorder.infos.size(), 1u);
    EXPECT_TRUE(recorder.infos[0].empty());
}

// The message names the type held and the type asked for. A mismatch of kind says just "object",
// while a stored object of the wrong class names the requested class.
TEST(NotificationInfo, ReadingAnotherTypeThrowsNamingBoth) {
    Tile tile;
    const std::vector<std::pair<std::function<void()>, std::string>> wrongReads = {
        {[] { NotificationInfo(1).AsFloat(); }, "notification info holds an int, read as float"},
        {[] { NotificationInfo(1.0f).AsInt(); }, "notification info holds a float, read as int"},
        {[] { NotificationInfo(1).AsObject<Tile>(); }, "notification info holds an int, read as object"},
        {[&] { NotificationInfo(&tile).AsInt(); }, "notification info holds an object, read as int"},
        {[] { NotificationInfo().AsFloat(); }, "notification info holds nothing, read as float"},
        {[&] { NotificationInfo(&tile).AsObject<OtherObject>(); },
         "notification info holds an object, read as OtherObject"},
    };
    for (const auto& [read, message] : wrongReads) {
        SCOPED_TRACE(message);
        try {
            read();
            // Reached only when the read did not throw, which would otherwise pass unnoticed. An
            // exception of another type is not caught here and fails the test through the
            // framework.
            ADD_FAILURE() << "no exception";
        } catch (const NotificationInfoTypeError& error) {
            // message is a std::string, so this compares the texts and not two pointers.
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST_F(NotificationCenterTest, AFailingListenerEndsTheDeliveryAndTheRecordStillReturns) {
    WarmPool();
    const std::size_t poolBefore = Notification::PoolSizeForTests();
    Recorder failing, later;
    // The posting carries the int 42, so reading it as a float throws from inside the handler.
    failing.during = [](Notification& note) { note.GetInfo(0).AsFloat(); };
    center.AddListener(NotificationID::BAR_STAR_CHANGE, &failing, &Recorder::OnNote);
    center.AddListener(NotificationID::BAR_STAR_CHANGE, &later, &Recorder::OnNote);

    // The exception has to travel through Notify to whoever posted.
    EXPECT_THROW(center.Notify(NotificationID::BAR_STAR_CHANGE, 42), NotificationInfoTypeError);

    EXPECT_TRUE(later.ids.empty());
    EXPECT_EQ(Notification::PoolSizeForTests(), poolBefore);
    // OnNote stored the address before running the hook, so the record can be inspected although
    // the handler threw.
    ASSERT_EQ(failing.records.size(), 1u);
    EXPECT_EQ(failing.records[0]->id(), NotificationID::NONE);
    EXPECT_EQ(failing.records[0]->infoLen(), 0);
}

TEST_F(NotificationCenterTest, ADeliveredRecordIsClearedAndReusedByTheNextPosting) {
    Recorder recorder;
    center.AddListener(NotificationID::STAR_CHANGE, &recorder, &Recorder::OnNote);
    center.AddListener(NotificationID::UPGRADE_DOWNLOAD_PERCENT, &recorder, &Recorder::OnNote);

    center.Notify(NotificationID::STAR_CHANGE, 3, 5);
    // The record is back in the pool here. The second posting should borrow and return it, which
    // leaves this size unchanged.
    const std::size_t poolAfterFirst = Notification::PoolSizeForTests();
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0]->id(), NotificationID::NONE);
    EXPECT_EQ(recorder.records[0]->infoLen(), 0);

    center.Notify(NotificationID::UPGRADE_DOWNLOAD_PERCENT, 0.5f);
    ASSERT_EQ(recorder.records.size(), 2u);
    // If the pool holds several records, this needs the one returned last to be taken first.
    EXPECT_EQ(recorder.records[1], recorder.records[0]);
    // Just 0.5, with no 3 or 5 left over from the first posting.
    EXPECT_EQ(recorder.infos[1], std::vector<NotificationInfo>{0.5f});
    EXPECT_EQ(Notification::PoolSizeForTests(), poolAfterFirst);
}

TEST_F(NotificationCenterTest, APostingFromInsideADeliveryGetsItsOwnRecord) {
    const std::size_t poolBefore = Notification::PoolSizeForTests();
    Recorder award, bar;
    NotificationID outerIdAfterNested = NotificationID::NONE;
    award.during = [&](Notification& note) {
        // Runs while the outer record is still in use and passes on its second value, 20. With one
        // shared record, the inner posting would overwrite the outer id and values.
        NotificationCenter::Instance().Notify(NotificationID::BAR_CRYSTAL_CHANGE, note.GetInfo(1).AsInt());
        // Read after the inner Notify has returned, when a shared record would already be back at
        // NONE.
        outerIdAfterNested = note.id();
    };
    center.AddListener(NotificationID::CRYSTAL_CHANGE, &award, &Recorder::OnNote);
    center.AddListener(NotificationID::BAR_CRYSTAL_CHANGE, &bar, &Recorder::OnNote);

    center.Notify(NotificationID::CRYSTAL_CHANGE, 10, 20);

    ASSERT_EQ(bar.records.size(), 1u);
    EXPECT_NE(bar.records[0], award.records[0]);
    EXPECT_EQ(bar.infos[0], std::vector<NotificationInfo>{20});
    EXPECT_EQ(outerIdAfterNested, NotificationID::CRYSTAL_CHANGE);
    // Two records are in use at once and both come back: a pool of 0 or 1 ends at 2, while one of
    // 5 stays at 5.
    EXPECT_EQ(Notification::PoolSizeForTests(), std::max<std::size_t>(poolBefore, 2));
}

TEST_F(NotificationCenterTest, AListenerAddedDuringADeliveryIsCalledInIt) {
    Recorder adder, added;
    adder.during = [&](Notification&) {
        // Extends the list that is being walked. A walk over a copy, or up to a length fixed at
        // the start, would miss the new listener.
        NotificationCenter::Instance().AddListener(NotificationID::WORD_TOUCH_DOWN, &added,
                                                   &Recorder::OnNote);
    };
    center.AddListener(NotificationID::WORD_TOUCH_DOWN, &adder, &Recorder::OnNote);

    center.Notify(NotificationID::WORD_TOUCH_DOWN, 1);

    EXPECT_EQ(added.infos, std::vector<std::vector<NotificationInfo>>{{1}});
}

// Fixes the result of shrinking the list during a walk by index. remover takes itself out at index
// 0, passedOver moves from 1 to 0, and the walk goes on at index 1, where last now stands.
TEST_F(NotificationCenterTest, AListenerRemovingItselfMakesTheNextOneBePassedOver) {
    Recorder remover, passedOver, last;
    remover.during = [&](Notification&) {
        NotificationCenter::Instance().RemoveListener(NotificationID::WORD_TOUCH_UP, &remover,
                                                      &Recorder::OnNote);
    };
    center.AddListener(NotificationID::WORD_TOUCH_UP, &remover, &Recorder::OnNote);
    center.AddListener(NotificationID::WORD_TOUCH_UP, &passedOver, &Recorder::OnNote);
    center.AddListener(NotificationID::WORD_TOUCH_UP, &last, &Recorder::OnNote);

    center.Notify(NotificationID::WORD_TOUCH_UP);
    EXPECT_EQ(remover.ids.size(), 1u);
    EXPECT_TRUE(passedOver.ids.empty());
    EXPECT_EQ(last.ids.size(), 1u);

    // The list no longer changes during this delivery, so both remaining listeners are called:
    // passedOver reaches 1 and last reaches 2.
    center.Notify(NotificationID::WORD_TOUCH_UP);
    EXPECT_EQ(remover.ids.size(), 1u);
    EXPECT_EQ(passedOver.ids.size(), 1u);
    EXPECT_EQ(last.ids.size(), 2u);
}

TEST(NotificationID, MembersHaveTheirFixedValues) {
    // Checked at compile time, so the casts below cannot narrow a value such as 1000003.
    static_assert(std::is_same_v<std::underlying_type_t<NotificationID>, std::int32_t>);
    const std::vector<std::pair<NotificationID, std::int32_t>> values = {
        {NotificationID::NONE, -1},
        {NotificationID::CRYSTAL_CHANGE, 10},
        {NotificationID::STAR_CHANGE, 11},
        {NotificationID::BAR_CRYSTAL_CHANGE, 12},
        {NotificationID::BAR_STAR_CHANGE, 13},
        {NotificationID::GAME_QUIT, 1001},
        {NotificationID::GAME_JUDGE_RIGHT, 1002},
        {NotificationID::FRAME_HOME, 1003},
        {NotificationID::FRAME_OTHER, 1004},
        {NotificationID::TRANSITION_START, 1005},
        {NotificationID::TRANSITION_COVER, 1006},
        {NotificationID::TRANSITION_END, 1007},
        {NotificationID::UPGRADE_DOWNLOAD_PERCENT, 1008},
        {NotificationID::WORD_CLICK, 2001},
        {NotificationID::WORD_TOUCH_DOWN, 2002},
        {NotificationID::WORD_TOUCH_UP, 2003},
        {NotificationID::TUTORIAL_CHECK, 1000001},
        {NotificationID::TUTORIAL_FINISH, 1000002},
        {NotificationID::TUTORIAL_END_4_NOW, 1000003},
    };
    // A new member needs a row above and a higher count here, because the loop checks just the ids
    // listed.
    EXPECT_EQ(values.size(), 19u);
    for (const auto& [id, value] : values) EXPECT_EQ(static_cast<std::int32_t>(id), value);
}

}  // namespace
