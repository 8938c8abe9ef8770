/*
 * Checks the motion and event tables of a motion manager: which entries a load keeps, what a save
 * writes, which events fire between two frames and when event objects are deleted. The table tests
 * load a file with irregular entries, save it, load the result and save again, expecting the same
 * text twice. An event set holds plain pointers and may be copied, so several keys of the manager
 * can refer to the same objects. The last test counts living objects to show that the manager
 * deletes each one only when no key refers to it any more.
 */
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include "TableFiles.h"

using namespace OrvelEngine;

namespace {

class MotionFiles : public rktest::TableFiles {
protected:
    OvCharacterMotionManager m_manager;
};

TEST_F(MotionFiles, MotionsKeepTheirQuirksAndReadBack) {
    put("Motions.xml", R"(<AvatarMotions Version="1">
        <Avatar Name="Knight">
          <Motion Id="1" Name="stand"><Animations>
            <Animation Name="idle" File="a.skeleton.skeleton" Loop="0" Priority="-3"/>
            <Animation Name="idle2" File="b.skl" Loop="true" Transfer="2" UseShortestPath="0"/>
            <Animation Name="no file"/>
          </Animations></Motion>
          <Motion Id="2" Name="empty"/>
          <Motion Id="1" Name="again"/>
          <Motion Id="3" Name="skipped too"/>
        </Avatar>
      </AvatarMotions>)");
    ASSERT_TRUE(m_manager.loadXMLFile("Motions.xml"));
    // The manager that the fixture constructed is also the one the singleton access gives.
    EXPECT_EQ(&OvCharacterMotionManager::getSingleton(), &m_manager);
    // Avatar names are found in any letter case; the save further down shows that they are stored
    // in lower case.
    const OvCharacterMotion* stand = m_manager.queryMotion("KNIGHT", 1);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->Name, "stand");
    // The third animation names no file and is dropped.
    ASSERT_EQ(stand->Animations.size(), 2u);
    // Every occurrence of the long ending is replaced, not just the last.
    EXPECT_EQ(stand->Animations[0].File, "a.skl.skl");
    EXPECT_FALSE(stand->Animations[0].Loop);
    EXPECT_EQ(stand->Animations[0].Priority, -3);
    EXPECT_TRUE(stand->Animations[1].Loop);     // "true" is no stream flag
    EXPECT_TRUE(stand->Animations[1].Transfer); // nor is 2
    EXPECT_FALSE(stand->Animations[1].UseShortestPath);
    // The repeated motion 1 ends the reading of this avatar, so motion 3 is never reached, while
    // motion 2 before it is kept.
    EXPECT_EQ(m_manager.queryMotion("knight", 3), nullptr);
    OvCharacterMotion copy;
    EXPECT_FALSE(m_manager.queryMotion("elf", 1, copy));

    // Asking for the map of an unknown avatar creates an empty entry, which is what the save has
    // to leave out.
    m_manager.getMotionMap("Unused"); // an empty avatar is not written
    const std::string text = saved("out.xml", [&](const std::string& path) { return m_manager.saveXMLFile(path); });
    EXPECT_EQ(text.find("Unused"), std::string::npos);
    EXPECT_NE(text.find(R"(<Avatar Name="knight">)"), std::string::npos);
    // Attributes at their defaults are omitted, and so is the priority of -3.
    EXPECT_NE(text.find(R"(<Animation Name="idle" File="a.skl.skl" Loop="0" />)"), std::string::npos);
    EXPECT_NE(text.find(R"(<Motion Id="2" Name="empty" />)"), std::string::npos);

    ASSERT_TRUE(m_manager.loadXMLFile("out.xml"));
    EXPECT_EQ(m_manager.queryMotion("knight", 1)->Animations[0].Priority, 0); // a negative priority is not written
    // The lost priority makes no difference here, since the first text did not contain it either.
    EXPECT_EQ(saved("again.xml", [&](const std::string& path) { return m_manager.saveXMLFile(path); }), text);

    put("Broken.xml", "<AvatarMotions><Avatar Name='x'></AvatarMotions>");
    EXPECT_FALSE(m_manager.loadXMLFile("Broken.xml"));
    EXPECT_NE(m_manager.queryMotion("knight", 1), nullptr);
}

/// Events at frames 0, 10 and 20, and one at 25 where a case asks for it.
OvMotionEvent eventsAt(std::initializer_list<int> frames, std::vector<std::unique_ptr<OvMotionEventHit>>& owned) {
    OvMotionEvent events;
    unsigned int id = 0;
    for (const int frame : frames) {
        owned.push_back(std::make_unique<OvMotionEventHit>());
        owned.back()->ActionFrame = frame;
        events.getEventMap()[++id] = owned.back().get();
    }
    return events;
}

TEST(MotionEventFiring, FiresBetweenTheTwoFrames) {
    std::vector<std::unique_ptr<OvMotionEventHit>> owned;
    OvMotionEvent events = eventsAt({0, 10, 20, 25}, owned);
    struct Case {
        float previous, current;
        std::vector<int> fired;
    };
    // An event fires when it lies after the previous frame and not after the current one: 15 to 20
    // includes 20, and 10 to 10 holds nothing. Frame 0 is the exception, firing even from 0 to 0,
    // as no frame comes before it. The wrapped case lists 0 ahead of 25 because the result follows
    // the IDs, not the order of play.
    for (const Case& c : std::vector<Case>{{0, 15, {0, 10}},
                                           {15, 20, {20}},
                                           {20, 5, {0, 25}}, // wrapped: after 20 or before 5
                                           {0, 0, {0}},
                                           {10, 10, {}}}) {
        std::vector<int> frames;
        for (const OvCharacterMotionEvent* event : events.checkEvent(c.previous, c.current))
            frames.push_back(event->ActionFrame);
        EXPECT_EQ(frames, c.fired) << c.previous << " to " << c.current;
    }
    std::vector<OvCharacterMotionEvent*> found{owned.front().get()};
    // No event has this type, yet the call returns true and leaves the vector's earlier content in
    // place.
    EXPECT_TRUE(events.getEvents(OvMotionEventFadeOut::kType, found));
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(MotionFiles, EventsKeepTheirQuirksAndReadBack) {
    put("Events.xml", R"(<AvatarMotionEvent>
        <Event CharId="1001">
          <Motion Id="5"><Events>
            <Event ID="1" Type="1" ActionFrame="8"/>
            <Event ID="2" Type="1" ActionFrame="12"/>
            <Event ID="3" Type="13" ActionFrame="3" RndSoundFile="a.wav, b.wav,,c.wav"/>
            <Event ID="4" Type="4" ActionFrame="9" NextFrame="5"/>
            <Event ID="6" Type="4" ActionFrame="2" NextFrame="6"/>
            <Event ID="7" Type="4" ActionFrame="3" NextFrame="8"/>
            <Event ID="8" Type="3" ActionFrame="1"/>
            <Event ID="9" Type="13" ActionFrame="1"/>
            <Event ID="10" Type="2" SlashID="4" ScreenDistort="x" Visible="2"/>
            <Event ID="11" Type="8" Global="yes" ShockId="3"/>
            <Event ID="12" Type="16" Fovy="nan"/>
            <Event ID="13" Type="2" SlotID="-1"/>
            <Event Type="1" ActionFrame="30"/>
          </Events></Motion>
          <Motion Id="6"/>
          <Motion Id="5"><Events><Event ID="1" Type="5"/></Events></Motion>
          <Motion Id="7"/>
        </Event>
      </AvatarMotionEvent>)");
    ASSERT_TRUE(m_manager.loadXMLFile_Event("Events.xml"));
    OvMotionEvent* events = m_manager.queryMotionEvent(1001, 5);
    ASSERT_NE(events, nullptr);
    // A motion without events is still kept in memory, although the save leaves it out.
    ASSERT_NE(m_manager.queryMotionEvent(1001, 6), nullptr);
    EXPECT_EQ(m_manager.queryMotionEvent(1001, 7), nullptr); // after a repeated motion nothing is read
    // Refers into the loaded table, so it must not be used after the next successful load; the
    // number of events is copied out before that.
    const OvMotionEvent::EventMap& map = events->getEventMap();

    const auto& sound = static_cast<const OvMotionEventSound&>(*map.at(3));
    // Pieces are split at commas without trimming, so the space before the second name stays,
    // while the empty piece is dropped.
    EXPECT_EQ(sound.RndSoundFile, (std::vector<String>{"a.wav", " b.wav", "c.wav"}));
    // Slip 4 would end at frame 5, before its start at 9; slip 7 is valid but comes after slip 6.
    // Event 8 has a type that yields no event, and event 9 is a sound without a file.
    EXPECT_EQ(map.count(4) + map.count(7) + map.count(8) + map.count(9), 0u); // only the first valid slip stays
    EXPECT_EQ(map.at(6)->Type, OvMotionEventSlip::kType);
    const auto& slash = static_cast<const OvMotionEventSlash&>(*map.at(10));
    // Any number but 0 counts as visible, and the save below writes the 2 as 1.
    EXPECT_TRUE(slash.Visible);
    EXPECT_FALSE(slash.ScreenDistort);
    EXPECT_EQ(slash.SlotID, OvMotionEventSlash::kNoSlot);
    EXPECT_TRUE(static_cast<const OvMotionEventCameraShock&>(*map.at(11)).Global);
    EXPECT_EQ(static_cast<const OvMotionEventCameraFovy&>(*map.at(12)).Fovy, 0.0f);
    // A file without a version gets a rigor-over after its last hit, under the next ID.
    ASSERT_EQ(map.rbegin()->first, 14u);
    EXPECT_EQ(map.rbegin()->second->Type, OvMotionEventRigorOver::kType);
    EXPECT_EQ(map.rbegin()->second->ActionFrame, 12);

    const auto save = [&](const std::string& path) { return m_manager.saveXMLFile_Event(path); };
    const std::string text = saved("out.xml", save);
    // The version is what stops the next load from adding another rigor-over event.
    EXPECT_NE(text.find(R"(<AvatarMotionEvent Version="1">)"), std::string::npos);
    EXPECT_NE(text.find(R"(<Event ID="10" Type="2" ActionFrame="0" Visible="1" SlashID="4" ScreenDistort="0" />)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<Event ID="3" Type="13" ActionFrame="3" RndSoundFile="a.wav, b.wav,c.wav" />)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<Event ID="11" Type="8" ActionFrame="0" ShockId="3" Global="true" />)"), std::string::npos);
    EXPECT_NE(text.find(R"(<Event ID="12" Type="16" ActionFrame="0" Fovy="0.000000" />)"), std::string::npos);
    EXPECT_EQ(text.find(R"(Id="6")"), std::string::npos); // a motion without events is not written

    const std::size_t eventCount = map.size();
    ASSERT_TRUE(m_manager.loadXMLFile_Event("out.xml")); // the events read before are gone now
    EXPECT_EQ(m_manager.queryMotionEvent(1001, 5)->getEventMap().size(), eventCount); // no second rigor-over
    EXPECT_EQ(saved("again.xml", save), text);

    put("Wrong.xml", "<AvatarMotions/>");
    EXPECT_FALSE(m_manager.loadXMLFile_Event("Wrong.xml"));
    EXPECT_NE(m_manager.queryMotionEvent(1001, 5), nullptr);
}

/// Counts the events alive, to show that each is deleted exactly once.
class CountedEvent : public OvMotionEventHit {
public:
    CountedEvent() { ++alive; }
    ~CountedEvent() override { --alive; }
    static inline int alive = 0;
};

TEST(MotionEventOwnership, EachEventIsDeletedOnceHoweverItIsShared) {
    {
        // The inner block ends the manager's life before the last check, which is there to test
        // its destructor.
        OvCharacterMotionManager manager;
        OvMotionEvent shared;
        shared.getEventMap()[1] = new CountedEvent;
        shared.getEventMap()[2] = new CountedEvent;
        manager.addEvent(1, 1, shared);
        manager.addEvent(1, 2, shared); // the same objects under two keys
        manager.addEvent(2, 1, shared);

        // Copies the pointers, not the events: the copy shares the first two objects with all
        // three keys.
        OvMotionEvent grown = *manager.queryMotionEvent(1, 1);
        grown.getEventMap()[3] = new CountedEvent;
        // The old and new values have two events in common, so the manager must not simply delete
        // what the old value held. Two shared events and the new one make three.
        manager.addEvent(1, 1, grown); // replaces a value that shares its events
        EXPECT_EQ(CountedEvent::alive, 3);

        OvMotionEvent other;
        other.getEventMap()[1] = new CountedEvent;
        // Keys (1, 2) and (2, 1) let go of the first two events, but (1, 1) still holds them, so
        // nothing is deleted and the new event brings the count from 3 to 4.
        manager.addEvent(1, 2, other);
        manager.addEvent(2, 1, other);
        EXPECT_EQ(CountedEvent::alive, 4); // the first two live on in (1, 1)

        // An empty set takes the place of the last value that held those three events: 4 - 3
        // leaves the one shared by the other two keys.
        manager.addEvent(1, 1, OvMotionEvent());
        EXPECT_EQ(CountedEvent::alive, 1); // nothing refers to the three any more
        manager.clearMotionGroups();
        EXPECT_EQ(CountedEvent::alive, 0);

        OvMotionEvent kept;
        kept.getEventMap()[1] = new CountedEvent;
        manager.addEvent(3, 3, kept);
        // One event under two keys again, this time left for the destructor to find and delete a
        // single time.
        manager.addEvent(3, 4, kept);
    }
    EXPECT_EQ(CountedEvent::alive, 0); // the destructor deletes them once
}

} // namespace
