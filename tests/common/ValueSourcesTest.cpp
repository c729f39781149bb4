/*
 * Tests the float sources one class at a time, without a manager, by calling Update and SetValue
 * directly. A source tells its listeners when its value really changes and when it is destroyed,
 * and modifiers and operators follow their input sources in this way. Expected noise values come
 * from a second generator with the same seed as the shared one, which only works while both draw
 * in the same order. Where sources and listeners depend on each other, the order of declaration
 * decides which ends first.
 */
#include "common/FloatModifier.h"
#include "common/FloatNoise.h"
#include "common/FloatOperator.h"
#include "common/FloatSine.h"
#include "common/FloatTime.h"
#include "common/IFloatSourceListener.h"
#include "common/Random15.h"
#include "common/StaticFloat.h"
#include "common/UnstableFloatNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct st_Change
{
    cl_FloatSource* source;
    float oldValue;
    float newValue;
};

// Keeps the notifications in the order they arrive, so tests can check their number, order and
// values.
class cl_RecordingListener : public IFloatSourceListener
{
public:
    void OnValueChanged(cl_FloatSource* source, float oldValue, float newValue) override
    {
        changes.push_back({source, oldValue, newValue});
    }
    void OnSourceDestroyed(cl_FloatSource* source) override { destroyed.push_back(source); }

    std::vector<st_Change> changes;
    std::vector<cl_FloatSource*> destroyed;
};

// Removes another listener from the source the first time it is told.
class cl_RemovingListener : public IFloatSourceListener
{
public:
    cl_RemovingListener(cl_FloatSource* source, IFloatSourceListener* victim)
        : m_source(source), m_victim(victim)
    {
    }
    void OnValueChanged(cl_FloatSource*, float, float) override
    {
        ++calls;
        // Changes the listener list while the source is going through it, first for a listener
        // that may still be waiting for its turn and then for this one.
        m_source->RemoveListener(m_victim);
        m_source->RemoveListener(this);
    }
    void OnSourceDestroyed(cl_FloatSource*) override {}
    int calls = 0;

private:
    cl_FloatSource* m_source;
    IFloatSourceListener* m_victim;
};
} // namespace

TEST(Random15, DrawsRepeatablyOverTheWhole15BitRange)
{
    cl_Random15 first(42);
    cl_Random15 second(42);
    int lowest = cl_Random15::MAX_VALUE;
    int highest = 0;
    // With 32768 possible values each comes up about nine times on average, so both ends of the
    // range are practically sure to appear.
    for (int i = 0; i < 300000; ++i)
    {
        const int value = first.Next();
        ASSERT_EQ(value, second.Next());
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
    cl_Random15 other(43);
    cl_Random15 again(42);
    EXPECT_NE(other.Next(), again.Next());
}

TEST(FloatSource, ListenersHearOnlyRealChangesWithOldAndNewValue)
{
    cl_FloatTime time;
    cl_RecordingListener listener;
    time.AddListener(&listener);
    time.AddListener(&listener); // a second registration is ignored
    time.Update(0.5f);
    // The time stays at 0.5 through this update and the next SetValue, so neither is reported.
    // With the two real changes that makes two entries; a double registration would have made
    // four.
    time.Update(0.0f);
    time.SetValue(0.5f);
    time.SetValue(2.0f);
    ASSERT_EQ(listener.changes.size(), 2u);
    EXPECT_EQ(listener.changes[0].source, &time);
    EXPECT_EQ(listener.changes[0].oldValue, 0.0f);
    EXPECT_EQ(listener.changes[0].newValue, 0.5f);
    EXPECT_EQ(listener.changes[1].oldValue, 0.5f);
    EXPECT_EQ(listener.changes[1].newValue, 2.0f);

    time.RemoveListener(&listener);
    time.Update(1.0f);
    EXPECT_EQ(listener.changes.size(), 2u);
    EXPECT_FLOAT_EQ(time.GetValue(), 3.0f);
}

TEST(FloatSource, AListenerMayRemoveListenersWhileItIsTold)
{
    // The listeners outlive the source, which tells them of its end.
    cl_RecordingListener later;
    cl_RecordingListener earlier;
    cl_FloatTime time;
    // It is destroyed before the source, which works because it has removed itself during the
    // first update.
    cl_RemovingListener remover(&time, &later);
    time.AddListener(&earlier);
    time.AddListener(&remover);
    time.AddListener(&later);
    time.Update(1.0f);
    time.Update(1.0f);
    EXPECT_EQ(earlier.changes.size(), 2u);
    EXPECT_EQ(remover.calls, 1);
    // It was removed before its turn in the same round, so it must not even hear of the first
    // change.
    EXPECT_TRUE(later.changes.empty());
}

TEST(FloatSource, DestructionTellsEveryListener)
{
    cl_RecordingListener listener;
    cl_FloatSource* source = new cl_StaticFloat(1.0f);
    source->AddListener(&listener);
    delete source;
    ASSERT_EQ(listener.destroyed.size(), 1u);
    // Only the address is compared, as the object no longer exists.
    EXPECT_EQ(listener.destroyed[0], source);
}

TEST(FloatSine, StaysZeroUntilUpdatedAndSetValueMovesItsTime)
{
    // The last argument shifts the time before the frequency multiplies it: (0.5 + 0.25) * 2 =
    // 1.5. After SetValue(0) it is (0 + 0.25) * 2 = 0.5, and the value is recomputed at once.
    cl_FloatSine sine(2.0f, 3.0f, 1.0f, 0.25f);
    EXPECT_EQ(sine.GetValue(), 0.0f);
    sine.Update(0.5f);
    EXPECT_NEAR(sine.GetValue(), 3.9924850f, 1e-5f); // sin(1.5) * 3 + 1
    sine.SetValue(0.0f);
    EXPECT_NEAR(sine.GetValue(), 2.4382766f, 1e-5f); // sin(0.5) * 3 + 1
}

TEST(FloatNoise, GlidesBetweenSamplesDrawnFromThe15BitGenerator)
{
    cl_Random15::Shared().Seed(7);
    // Predicts the samples by drawing with the same seed. The noise must draw once for each sample
    // and in the same order, so an extra draw would break the expected values.
    cl_Random15 mirror(7);
    const float first = 2.0f + mirror.NextUnit() * 4.0f;
    const float second = 2.0f + mirror.NextUnit() * 4.0f;
    const float third = 2.0f + mirror.NextUnit() * 4.0f;

    cl_FloatNoise noise(2.0f, 6.0f, 2.0f); // period 0.5
    EXPECT_EQ(noise.GetValue(), 0.0f);
    noise.Update(0.0f);
    EXPECT_FLOAT_EQ(noise.GetValue(), first);
    noise.Update(0.25f); // half way, on the cosine curve
    EXPECT_FLOAT_EQ(noise.GetValue(), (first + second) * 0.5f);
    noise.Update(0.25f); // exactly at the period: the second sample, no wrap yet
    EXPECT_EQ(noise.GetValue(), second);
    // The time is now 0.5 + 0.75 = 1.25, which is 0.25 after taking off two periods of 0.5.
    // Although two periods went by, only one new sample is drawn.
    noise.Update(0.75f); // past it: wrapped to 0.25, half way from the second to a third
    EXPECT_FLOAT_EQ(noise.GetValue(), (second + third) * 0.5f);
}

TEST(FloatNoise, StaysInsideItsRange)
{
    cl_Random15::Shared().Seed(3);
    cl_FloatNoise noise(-1.0f, 1.0f, 5.0f);
    float lowest = 1.0f, highest = -1.0f;
    // 5000 steps of 0.013 are 65 seconds, or 325 periods of 0.2. That is enough samples to come
    // close to both ends of the range.
    for (int i = 0; i < 5000; ++i)
    {
        noise.Update(0.013f);
        ASSERT_GE(noise.GetValue(), -1.0f);
        ASSERT_LE(noise.GetValue(), 1.0f);
        lowest = std::min(lowest, noise.GetValue());
        highest = std::max(highest, noise.GetValue());
    }
    EXPECT_LT(lowest, -0.8f);
    EXPECT_GT(highest, 0.8f);
}

TEST(FloatNoise, ZeroFrequencyKeepsTheFirstSampleForever)
{
    cl_Random15::Shared().Seed(5);
    cl_Random15 mirror(5);
    const float first = 10.0f + mirror.NextUnit() * 10.0f;
    cl_FloatNoise noise(10.0f, 20.0f, 0.0f);
    for (int i = 0; i < 100; ++i)
    {
        // Even 100 seconds a step never lead to a second sample, and the result must equal the
        // first one exactly.
        noise.Update(100.0f);
        ASSERT_EQ(noise.GetValue(), first);
    }
}

TEST(FloatNoise, SetRangeClampsTheCurrentSample)
{
    cl_FloatNoise noise(10.0f, 20.0f, 0.0f);
    // The sample drawn from 10..20 lies above the new range whatever the draw was, so it always
    // becomes 5 and no seed is needed.
    noise.SetRange(0.0f, 5.0f);
    noise.Update(1.0f);
    EXPECT_EQ(noise.GetValue(), 5.0f);
}

TEST(UnstableFloatNoise, DropsToItsDefaultWhileDownAndComesBackUp)
{
    cl_Random15::Shared().Seed(9);
    // Frequency 0: while up the value is the first sample.
    cl_UnstableFloatNoise noise(1.0f, 2.0f, 0.0f, 0.5f, 0.5f, 1.0f, true, 7.0f);
    const float fresh = noise.GetValue();
    EXPECT_GE(fresh, 1.0f); // set to a fresh draw at once
    EXPECT_LE(fresh, 2.0f);

    // The up time is 1.0 and the down time 0.5, so 0.6 + 0.4 ends the first and 0.3 + 0.2 the
    // second.
    noise.Update(0.6f);
    EXPECT_TRUE(noise.IsUp());
    const float upValue = noise.GetValue();
    noise.Update(0.4f); // up time over
    EXPECT_FALSE(noise.IsUp());
    EXPECT_EQ(noise.GetValue(), 7.0f);
    noise.Update(0.3f);
    EXPECT_EQ(noise.GetValue(), 7.0f);
    noise.Update(0.2f); // down time over
    EXPECT_TRUE(noise.IsUp());
    // Coming back up returns to the sample held before the drop and does not draw a new one.
    EXPECT_EQ(noise.GetValue(), upValue);
}

TEST(UnstableFloatNoise, WithoutDefaultTheValueFreezesWhileDown)
{
    cl_Random15::Shared().Seed(10);
    cl_UnstableFloatNoise noise(0.0f, 100.0f, 4.0f, 1.0f, 1.0f, 0.5f, false, 7.0f);
    noise.Update(0.5f);
    ASSERT_FALSE(noise.IsUp());
    const float frozen = noise.GetValue();
    // The down time is 1.0, so after 0.3 + 0.3 the noise is still down.
    noise.Update(0.3f);
    noise.Update(0.3f);
    EXPECT_EQ(noise.GetValue(), frozen);
}

TEST(FloatModifier, FollowsItsSourceAndSurvivesItsDestruction)
{
    cl_FloatTime* time = new cl_FloatTime();
    cl_FloatModifier modifier(time, 1.0f, 2.0f, 3.0f, 0.5f);
    // The constructor does not compute: the polynomial at 0 would give the constant 1, but the
    // value stays 0 until the source changes.
    EXPECT_EQ(modifier.GetValue(), 0.0f);
    time->SetValue(2.0f);
    EXPECT_FLOAT_EQ(modifier.GetValue(), 21.0f); // 0.5*8 + 3*4 + 2*2 + 1
    // The modifier ends after its source, so it has to let go of it here and keep its last value.
    delete time;
    EXPECT_FLOAT_EQ(modifier.GetValue(), 21.0f);
}

TEST(FloatOperator, ComputesEachOperationOnItsOperands)
{
    struct st_Case
    {
        FloatOperation operation;
        float a, b, expected;
    };
    // ABS, INV and SQRT use the first operand only, and NONE gives 0 whatever the operands are.
    const st_Case cases[] = {
        {FLOAT_OP_ADD, 7, 2, 9},      {FLOAT_OP_SUB, 7, 2, 5},    {FLOAT_OP_MUL, 7, 2, 14},
        {FLOAT_OP_DIV, 7, 2, 3.5f},   {FLOAT_OP_POW, 3, 2, 9},    {FLOAT_OP_MIN, 7, 2, 2},
        {FLOAT_OP_MAX, 7, 2, 7},      {FLOAT_OP_MOD, 7, 2, 1},    {FLOAT_OP_ABS, -7, 2, 7},
        {FLOAT_OP_INV, 7, 2, -7},     {FLOAT_OP_SQRT, 16, 2, 4},  {FLOAT_OP_NONE, 7, 2, 0},
        {FLOAT_OP_MIN, -1, -1, -1},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.operation));
        cl_StaticFloat a(c.a);
        cl_StaticFloat b(c.b);
        // Each operation runs with two sources, with a constant on the right and with a constant
        // on the left, and has its value right after construction. The temporary operators end
        // before a and b, so they must not stay registered with them.
        EXPECT_FLOAT_EQ(cl_FloatOperator(&a, &b, c.operation).GetValue(), c.expected);
        EXPECT_FLOAT_EQ(cl_FloatOperator(&a, c.b, c.operation).GetValue(), c.expected);
        EXPECT_FLOAT_EQ(cl_FloatOperator(c.a, &b, c.operation).GetValue(), c.expected);
    }
}

TEST(FloatOperator, SingleSourceFormWaitsForAChangeAndCombinesWithOne)
{
    cl_StaticFloat source(5.0f);
    cl_FloatOperator sum(&source, FLOAT_OP_ADD);
    // Computing at construction would already give 5 + 1 = 6. The first change brings 3 + 1 = 4.
    EXPECT_EQ(sum.GetValue(), 0.0f);
    source.SetValue(3.0f);
    EXPECT_FLOAT_EQ(sum.GetValue(), 4.0f);
}

TEST(FloatOperator, FollowsBothSourcesAndKeepsTheLastValueOfADestroyedOne)
{
    cl_StaticFloat* first = new cl_StaticFloat(2.0f);
    cl_StaticFloat second(3.0f);
    cl_FloatOperator product(first, &second, FLOAT_OP_MUL);
    EXPECT_FLOAT_EQ(product.GetValue(), 6.0f);
    first->SetValue(4.0f);
    EXPECT_FLOAT_EQ(product.GetValue(), 12.0f);
    delete first;
    // The operator still holds 4 from the destroyed source, so the result is 4 * 10 = 40.
    second.SetValue(10.0f);
    EXPECT_FLOAT_EQ(product.GetValue(), 40.0f);
}

TEST(FloatOperator, TheSameSourceOnBothSidesDrivesBothOperands)
{
    cl_StaticFloat source(3.0f);
    cl_FloatOperator square(&source, &source, FLOAT_OP_MUL);
    EXPECT_FLOAT_EQ(square.GetValue(), 9.0f);
    source.SetValue(4.0f);
    // One change has to renew both operands before the result counts; renewing only one would give
    // 4 * 3 = 12.
    EXPECT_FLOAT_EQ(square.GetValue(), 16.0f);
}
