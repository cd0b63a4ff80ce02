// Mixer nodes on their own: the pan law, clamps, and nodes following each other.

#include "models/MixerNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps each notification as a { parameter, value } pair in order of arrival. Parameter 0 is the
// gain and 1 the pan, so whole sequences can be compared, repeats included.
struct NodeEvents : MixerNode::Listener
{
    void mixerNodeChanged (MixerNode*, int parameter, double value) override { events.push_back ({ parameter, value }); }
    std::vector<std::pair<int, double>> events;
};

struct PanLawCase
{
    double pan, gain, left, right;
};

class PanLaw : public ::testing::TestWithParam<PanLawCase>
{
};

TEST_P (PanLaw, GivesTheCrosspointGains)
{
    const auto c = GetParam();
    int pushes = 0;
    // The callback counts pushes. Each of the two setters must push exactly once, even where it
    // sets what is already there, as pan 0.5 does in some rows.
    MixerNode node ([&] { ++pushes; });
    node.setGain (c.gain);
    node.setPan (c.pan);

    double left = 0, right = 0;
    node.getChannelGains (left, right);
    EXPECT_NEAR (left, c.left, 0.005);
    EXPECT_NEAR (right, c.right, 0.005);
    EXPECT_EQ (pushes, 2);
}

// The node's gain is added to each side's pan gain in dB and the sum is held at -128 or above. Pan
// 1.0 with gain 6.0 gives -128 + 6 = -122 on the left, while pan 0.0 with gain -10.0 would give
// -138 on the right and stops at -128. At pan 0.25 a plain linear law would give -2.4988 and
// -12.0412, outside the tolerance of 0.005, so that row tells the two laws apart.
INSTANTIATE_TEST_SUITE_P (MixerNode, PanLaw,
                          ::testing::Values (PanLawCase { 0.5, 0.0, -6.0, -6.0 },
                                             PanLawCase { 0.0, 0.0, 0.0, -128.0 },
                                             PanLawCase { 1.0, 0.0, -128.0, 0.0 },
                                             PanLawCase { 1.0, 6.0, -122.0, 6.0 },
                                             PanLawCase { 0.0, -10.0, -10.0, -128.0 },
                                             PanLawCase { 0.5, 6.0, 0.0, 0.0 },
                                             PanLawCase { 0.5, -128.0, -128.0, -128.0 },
                                             PanLawCase { 0.25, 0.0, -2.4885, -12.0103 },
                                             PanLawCase { -1.0, 0.0, 0.0, -128.0 },   // pan clamped to 0
                                             PanLawCase { 2.0, 0.0, -128.0, 0.0 }));  // pan clamped to 1

TEST (MixerNode, CentreIsTheInterfacesTunedLinearHalf)
{
    MixerNode node ([] {}, 0.0, 0.5);
    double left = 0, right = 0;
    node.getChannelGains (left, right);
    // -6 dB is a factor of 10^(-6/20) = 0.5011872, not exactly 0.5, and the tolerance of 1e-7 is
    // tight enough to tell them apart.
    EXPECT_NEAR (std::pow (10.0, left / 20.0), 0.5011872, 1e-7);
    EXPECT_DOUBLE_EQ (left, right);
}

TEST (MixerNode, SetGainClampsAndAlwaysNotifies)
{
    MixerNode node ([] {});
    NodeEvents events;
    node.addListener (&events);
    // Adding a listener replays the current gain and pan to it, so these are dropped before the
    // setters are tried.
    events.events.clear();

    node.setGain (10.0);
    EXPECT_EQ (node.getGain(), 6.0);
    node.setGain (-200.0);
    EXPECT_EQ (node.getGain(), -128.0);
    // The node already holds -128.0, yet a third event is expected: setGain tells listeners
    // without comparing old and new.
    node.setGain (-128.0);

    const std::vector<std::pair<int, double>> expected { { 0, 6.0 }, { 0, -128.0 }, { 0, -128.0 } };
    EXPECT_EQ (events.events, expected);
}

TEST (MixerNode, AFollowerTakesAGainUnclampedAndEqualValuesEndTheChain)
{
    int pushesA = 0, pushesB = 0;
    MixerNode a ([&] { ++pushesA; }), b ([&] { ++pushesB; });

    // Linked pair: each follows the other's gain.
    a.addGainFollower (&b);
    b.addGainFollower (&a);
    // The counts start here, so nothing pushed while linking is included.
    pushesA = pushesB = 0;

    // a stores -20.0 before b hears of it. b differs, so it stores, pushes and tells a, which
    // already holds -20.0 and stops. Without that comparison the pair would call each other for
    // ever.
    a.setGain (-20.0);
    EXPECT_EQ (b.getGain(), -20.0);
    EXPECT_EQ (pushesA, 1);
    EXPECT_EQ (pushesB, 1) << "b's echo to a ends there";

    // 10.0 is above the 6.0 that setGain allows, but values arriving as node events pass through
    // as they are, and on to a as well.
    b.handleNodeEvent (MixerNode::gainParameter, 10.0);
    EXPECT_EQ (b.getGain(), 10.0) << "a follower stores without clamping";
    EXPECT_EQ (a.getGain(), 10.0);

    // Gain followers do not take the pan.
    a.setPan (0.0);
    EXPECT_EQ (b.getPan(), 0.5);
}

TEST (MixerNode, FollowersCopyGainAndPanAndAreToldAtOnce)
{
    MixerNode main ([] {}, -3.0, 0.2), artist ([] {});
    NodeEvents events;
    artist.addListener (&events);
    events.events.clear();

    // Following starts with a copy of both values, reported to the follower's own listeners as
    // gain first, then pan.
    main.addFollower (&artist);
    EXPECT_EQ (artist.getGain(), -3.0);
    EXPECT_EQ (artist.getPan(), 0.2);

    main.setPan (0.9);
    EXPECT_EQ (artist.getPan(), 0.9);

    // A removed follower keeps the last values it took, so main's 0.0 leaves the artist's gain at
    // -3.0 and adds no event.
    main.removeFollower (&artist);
    main.setGain (0.0);
    EXPECT_EQ (artist.getGain(), -3.0);

    const std::vector<std::pair<int, double>> expected { { 0, -3.0 }, { 1, 0.2 }, { 1, 0.9 } };
    EXPECT_EQ (events.events, expected);
}

TEST (MixerNode, AddingAListenerReplaysOnceAndIgnoresNull)
{
    MixerNode node ([] {}, -12.0, 0.75);
    NodeEvents events;
    node.addListener (&events);
    node.addListener (&events);
    node.addListener (nullptr);

    const std::vector<std::pair<int, double>> expected { { 0, -12.0 }, { 1, 0.75 } };
    EXPECT_EQ (events.events, expected);

    // One removal is enough after two additions, since the second was ignored instead of being
    // stored as a duplicate.
    node.removeListener (&events);
    node.setGain (0.0);
    EXPECT_EQ (events.events, expected);
}
} // namespace
