/*
 * Checks arguments, lists, tables and the command distributor through their public calls, with
 * small builders that make ready arguments. The typed getters are tested from a table of cases,
 * value and log line together, since reading the wrong kind gives a neutral value and a warning
 * instead of a failure. The container tests are mainly about ownership: deep copies, stable
 * element addresses, and assignment from an element that the target itself owns. The distributor
 * tests use a receiver that notes command names and appends a result, so delivery, answer and
 * results can be told apart.
 */
#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/Argument.h"
#include "common/Command.h"
#include "common/CommandDistributor.h"
#include "common/ICommandReceiver.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace
{
cl_Argument MakeInt(int value)
{
    cl_Argument argument;
    argument.SetInt(value);
    return argument;
}

cl_Argument MakeDouble(double value)
{
    cl_Argument argument;
    argument.SetDouble(value);
    return argument;
}

cl_Argument MakeString(const std::string& value)
{
    cl_Argument argument;
    argument.SetString(value);
    return argument;
}

cl_Argument MakeBool(bool value)
{
    cl_Argument argument;
    argument.SetBool(value);
    return argument;
}

// SetEmptyList has to come first, because an argument holding another kind gives no list to append
// to. Get(-1) then appends a nil element and returns it, so {1, 2} ends as a list of count 2 in
// the given order.
cl_Argument MakeList(std::initializer_list<int> values)
{
    cl_Argument argument;
    argument.SetEmptyList();
    for (int value : values)
        argument.GetList()->Get(-1)->SetInt(value);
    return argument;
}

// One row of the getter table. Results are compared as text, which lets getters of different
// return types share the table.
struct st_GetterCase
{
    // Also used as the suffix of the generated test's name, so it must be unique in the table and
    // made of letters and digits.
    const char* name;
    cl_Argument argument;
    std::function<std::string(const cl_Argument&)> read;
    std::string expected;
    // Matched as a substring of the logged line, so a row may give a long part of the message or
    // just the function tag.
    const char* warning; // null: no line at all
};

// The parameter is an index into GetterCases(), not the case itself, so GoogleTest only has to
// carry an int.
class ArgumentGetters : public ::testing::TestWithParam<int>
{
};

// Builds the whole table anew on every call: for the row count, for the test names and in the test
// body. The index is all that links these calls, so the rows must come out in the same order each
// time.
std::vector<st_GetterCase> GetterCases()
{
    const auto asInt = [](const cl_Argument& a) { return std::to_string(a.GetInt()); };
    // std::to_string prints six decimals, so 3 read as a double is expected as "3.000000".
    const auto asDouble = [](const cl_Argument& a) { return std::to_string(a.GetDouble()); };
    const auto asBool = [](const cl_Argument& a) { return std::string(a.GetBool() ? "true" : "false"); };
    // The brackets make an empty result visible: "[]" instead of nothing.
    const auto asString = [](const cl_Argument& a) { return "[" + a.GetString() + "]"; };
    // On the wrong kind the null ends the expression after one GetList call. The test accepts
    // exactly one logged line, so the getter must not be called twice in that case.
    const auto listCount = [](const cl_Argument& a) {
        return a.GetList() ? std::to_string(a.GetList()->GetCount()) : std::string("null");
    };
    const auto tableCount = [](const cl_Argument& a) {
        return a.GetTable() ? std::to_string(a.GetTable()->GetCount()) : std::string("null");
    };
    // Ends at the source path, so whatever the log line adds after it does not matter to the
    // match.
    const char* notInt = "Stored data-type is not an 'int' (nor a 'double'). -> source/common/Argument.cpp";
    // The double rows fix the conversion to int: the fraction is cut toward zero, so 2.9 gives 2
    // and -2.9 gives -2, 3e10 stops at INT_MAX, and NaN gives 0, all without a warning. A plain
    // cast would be undefined for the huge values and for NaN. Strings are not parsed: "12" read
    // as an int gives 0 and a warning.
    return {
        {"IntFromInt", MakeInt(-7), asInt, "-7", nullptr},
        {"IntTruncatesPositiveDouble", MakeDouble(2.9), asInt, "2", nullptr},
        {"IntTruncatesNegativeDoubleTowardZero", MakeDouble(-2.9), asInt, "-2", nullptr},
        {"IntOfHugeDoubleIsClamped", MakeDouble(3e10), asInt, std::to_string(INT_MAX), nullptr},
        {"IntOfHugeNegativeDoubleIsClamped", MakeDouble(-3e10), asInt, std::to_string(INT_MIN), nullptr},
        {"IntOfNanIsZero", MakeDouble(std::nan("")), asInt, "0", nullptr},
        {"IntOfStringWarns", MakeString("12"), asInt, "0", notInt},
        {"IntOfBoolWarns", MakeBool(true), asInt, "0", "<cl_Argument::GetInt>"},
        {"IntOfNilWarns", cl_Argument(), asInt, "0", "<cl_Argument::GetInt>"},
        {"DoubleFromInt", MakeInt(3), asDouble, "3.000000", nullptr},
        {"DoubleOfStringWarns", MakeString("1.5"), asDouble, "0.000000",
         "Stored data-type is not a 'double' (nor an 'int'). -> source/common/Argument.cpp"},
        {"BoolOfIntWarns", MakeInt(1), asBool, "false",
         "Stored data-type is not a 'bool'. -> source/common/Argument.cpp"},
        {"BoolFromBool", MakeBool(true), asBool, "true", nullptr},
        {"StringOfIntWarns", MakeInt(5), asString, "[]",
         "Stored data-type is not a 'string'. -> source/common/Argument.cpp"},
        {"StringFromString", MakeString("a b"), asString, "[a b]", nullptr},
        {"ListOfIntWarns", MakeInt(1), listCount, "null", "Stored data-type is not an list."},
        {"ListFromList", MakeList({1, 2}), listCount, "2", nullptr},
        {"TableOfListWarns", MakeList({1}), tableCount, "null", "Stored data-type is not an table."},
    };
}

TEST_P(ArgumentGetters, GiveTheValueOrWarnWithANeutralOne)
{
    // Copied out of the table, because the vector is a temporary that is gone after this
    // statement; a reference to the row would dangle.
    const st_GetterCase testCase = GetterCases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(testCase.name);
    // Starts after the row is built, so only lines logged by the getter itself are counted.
    cl_LogCapture log;
    EXPECT_EQ(testCase.read(testCase.argument), testCase.expected);
    if (testCase.warning)
    {
        // Has to be an ASSERT, since the next checks read element 0 and must not run on an empty
        // log.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(testCase.warning), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(log.Bits()[0], LOG_WARNING);
    }
    else
    {
        EXPECT_TRUE(log.Lines().empty());
    }
}

// Range leaves out its end, so the indexes run from 0 to the row count minus one. A new row in the
// table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentGetters,
                         ::testing::Range(0, static_cast<int>(GetterCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(GetterCases()[static_cast<size_t>(info.param)].name);
                         });

TEST(Argument, SettingAnotherKindDropsTheListAndTheText)
{
    cl_Argument argument = MakeList({1, 2, 3});
    argument.SetString("text");
    EXPECT_EQ(argument.GetType(), cl_Argument::TYPE_STRING);
    EXPECT_EQ(argument.GetString(), "text");
    argument.SetInt(4);
    // GetText is read while an int is stored, so the empty result shows that "text" was dropped
    // and not kept beside the number.
    EXPECT_EQ(argument.GetText(), "");
    EXPECT_EQ(argument.GetInt(), 4);
}

TEST(Argument, SettingAStringFromItsOwnListElementKeepsTheText)
{
    cl_Argument argument;
    argument.SetEmptyList();
    argument.GetList()->Get(-1)->SetString("inner");
    // The text comes from an element of the very list this call replaces, so it has to be taken
    // over before the list goes.
    argument.SetString(argument.GetList()->Get(0)->GetText());
    EXPECT_EQ(argument.GetString(), "inner");
}

TEST(Argument, CopiesOfListsAndTablesAreDeep)
{
    cl_Argument original;
    original.SetEmptyList();
    original.GetList()->Get(-1)->SetInt(1);
    cl_Argument* nested = original.GetList()->Get(-1);
    nested->SetEmptyTable();
    // GetByName adds the missing key "k" with a nil value, which SetString then fills.
    nested->GetTable()->GetByName("k")->SetString("v");

    cl_Argument copy(original);
    // The original is changed at both levels, in the list and in the table nested in it. A copy
    // that shared either one would show 99 or "changed" below.
    original.GetList()->Get(0)->SetInt(99);
    original.GetList()->Get(1)->GetTable()->GetByName("k")->SetString("changed");

    ASSERT_EQ(copy.GetList()->GetCount(), 2);
    EXPECT_EQ(copy.GetList()->Get(0)->GetInt(), 1);
    EXPECT_EQ(copy.GetList()->Get(1)->GetTable()->GetByName("k")->GetString(), "v");
    EXPECT_NE(copy.GetList(), original.GetList());

    cl_Argument assigned;
    assigned = original;
    // The source gives up its list before the other is read, so the 99 has to come from a list
    // that the assignment made.
    original.SetNil();
    EXPECT_EQ(assigned.GetList()->Get(0)->GetInt(), 99);

    // Assigning an element of its own list to the argument must not read freed memory.
    assigned = *assigned.GetList()->Get(0);
    EXPECT_EQ(assigned.GetInt(), 99);
}

TEST(Argument, StringsAreCopiedAndAssignedWithTheirOwnText)
{
    // One text short enough to live inside the argument, one long enough to live outside it.
    for (const std::string& text : {std::string("short"), std::string(100, 'x')})
    {
        cl_Argument original;
        original.SetString(text);
        cl_Argument copy(original);
        original.SetString("changed");
        EXPECT_EQ(copy.GetString(), text);

        // Starts as a list, so the assignment has to change the kind as well as bring the text.
        cl_Argument assigned = MakeList({1, 2});
        assigned = copy;
        EXPECT_EQ(assigned.GetType(), cl_Argument::TYPE_STRING);
        EXPECT_EQ(assigned.GetText(), text);
        assigned = original;
        EXPECT_EQ(assigned.GetText(), "changed");
        assigned.SetInt(3);
        EXPECT_EQ(assigned.GetText(), "");

        // A string element of the argument's own list, assigned to the argument.
        cl_Argument holder;
        holder.SetEmptyList();
        holder.GetList()->Get(-1)->SetString(text);
        holder = *holder.GetList()->Get(0);
        EXPECT_EQ(holder.GetString(), text);
        // The two arguments hold equal text in separate objects, so the match goes by content.
        EXPECT_TRUE(holder.KeyEquals(copy));
        EXPECT_EQ(holder.ToString(), text);
    }
}

TEST(ArgList, GetAppendsForNegativeIndexAndGivesNullPastTheEnd)
{
    cl_ArgList list;
    // On an empty list index 0 is already past the end. Only a negative index appends.
    EXPECT_EQ(list.Get(0), nullptr);
    cl_Argument* first = list.Get(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsNil());
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(list.Get(0), first);
}

TEST(ArgList, ElementsKeepTheirAddressWhileMoreAreAppended)
{
    cl_ArgList list;
    // This pointer is used again after 100 more appends. Storage that moved its elements while
    // growing would leave it dangling.
    cl_Argument* first = list.Get(-1);
    first->SetString("first");
    for (int i = 0; i < 100; ++i)
        list.Get(-1)->SetInt(i);
    EXPECT_EQ(first, list.Get(0));
    EXPECT_EQ(first->GetString(), "first");
    // Index 0 holds "first", so the loop's value i sits at index i + 1, and index 100 holds 99.
    EXPECT_EQ(list.Get(100)->GetInt(), 99);

    cl_ArgList copy(list);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // An element appended after Clear starts as nil, with nothing left of the "first" that was at
    // index 0 before.
    EXPECT_TRUE(list.Get(-1)->IsNil());
    ASSERT_EQ(copy.GetCount(), 101);
    EXPECT_EQ(copy.Get(0)->GetString(), "first");
    EXPECT_EQ(copy.Get(100)->GetInt(), 99);

    // Appending or assigning from the list's own elements must copy before anything moves.
    copy.Append(*copy.Get(0));
    // The copy had 101 elements at indexes 0 to 100, so the appended one is at 101.
    EXPECT_EQ(copy.Get(101)->GetString(), "first");
    cl_ArgList holder;
    cl_Argument* inner = holder.Get(-1);
    inner->SetEmptyList();
    inner->GetList()->Get(-1)->SetInt(5);
    // The list on the right is owned by an element of the list on the left. Emptying holder before
    // copying would destroy the source, so the elements have to be copied first.
    holder = *inner->GetList();
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder.Get(0)->GetInt(), 5);
}

TEST(ArgTable, GetByNameAppendsAStringKeyBesideOtherKinds)
{
    cl_ArgTable table;
    // As with the list, -1 appends; the new pair's key and value are filled in through the
    // pointer.
    cl_ArgTable::st_Pair* pair = table.GetPair(-1);
    pair->key.SetInt(1);
    pair->value.SetString("one");

    cl_Argument* x = table.GetByName("x");
    // The int key 1 does not match "x", so a second pair was added at index 1 with a nil value.
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_TRUE(x->IsNil());
    EXPECT_EQ(table.GetPair(1)->key.GetString(), "x");
    x->SetInt(5);
    // The second lookup finds the pair instead of adding one, which the unchanged count confirms.
    EXPECT_EQ(table.GetByName("x")->GetInt(), 5);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetPair(2), nullptr);
}

TEST(ArgTable, KeysMatchOnlyWithinTheirKind)
{
    cl_ArgTable table;
    table.FindOrAddKey(MakeInt(1))->SetString("int");
    table.FindOrAddKey(MakeDouble(1.0))->SetString("double");
    table.FindOrAddKey(MakeString("1"))->SetString("string");
    table.FindOrAddKey(MakeBool(true))->SetString("bool");
    table.FindOrAddKey(cl_Argument())->SetString("nil");
    // The int 1, the double 1.0, the string "1", true and nil are five separate keys, although
    // some of them look alike.
    EXPECT_EQ(table.GetCount(), 5);

    EXPECT_EQ(table.FindOrAddKey(MakeInt(1))->GetString(), "int");
    EXPECT_EQ(table.FindOrAddKey(MakeDouble(1.0))->GetString(), "double");
    // Nil is a key like the others and matches an earlier nil key.
    EXPECT_EQ(table.FindOrAddKey(cl_Argument())->GetString(), "nil");
    EXPECT_EQ(table.GetCount(), 5);

    // A list key never matches, not even an equal one.
    table.FindOrAddKey(MakeList({1}));
    table.FindOrAddKey(MakeList({1}));
    // Both list keys were added, although their content is the same: 5 + 2 = 7.
    EXPECT_EQ(table.GetCount(), 7);
}

// Notes the name of every command it gets and appends the number of arguments as a result, so a
// test can see that the command arrived with its arguments.
class st_RecordingReceiver : public ICommandReceiver
{
public:
    bool ExecuteCmd(cl_Command& command) override
    {
        m_names.emplace_back(command.GetName());
        command.GetResults().Get(-1)->SetInt(command.GetArguments().GetCount());
        return m_answer;
    }
    std::vector<std::string> m_names;
    // What ExecuteCmd returns. It does not affect the recording or the result.
    bool m_answer = true;
};

TEST(CommandDistributor, RegistersEachNameOnceAndCaseSensitively)
{
    cl_LogCapture log;
    cl_CommandDistributor distributor;
    st_RecordingReceiver first, second;
    EXPECT_TRUE(distributor.RegisterCmdReceiver("sound", &first));
    EXPECT_FALSE(distributor.RegisterCmdReceiver("sound", &second));
    EXPECT_EQ(log.Count("A CmdReceiver with the name sound is allready registered! -> "
                        "source/common/CommandDistributor.cpp"),
              1);
    EXPECT_EQ(log.Count("<cl_CommandDistributor::RegisterCmdReceiver>"), 1);
    // The refused registration has not replaced the first receiver.
    EXPECT_EQ(distributor.FindReceiver("sound"), &first);
    EXPECT_TRUE(distributor.RegisterCmdReceiver("Sound", &second));
    EXPECT_EQ(distributor.FindReceiver("Sound"), &second);
}

TEST(CommandDistributor, RefusesANullReceiverSoThatASendCannotCallIt)
{
    cl_LogCapture log;
    cl_CommandDistributor distributor;
    EXPECT_FALSE(distributor.RegisterCmdReceiver("game", nullptr));
    EXPECT_EQ(log.Count("cannot be registered as game"), 1);
    cl_Command command("Start");
    // The refused name was never entered, so the send ends as it does for an unknown receiver.
    EXPECT_FALSE(distributor.SendCmd("game", command));
}

TEST(CommandDistributor, SendsToTheNamedReceiverAndPassesItsAnswerBack)
{
    cl_LogCapture log;
    cl_CommandDistributor distributor;
    st_RecordingReceiver game;
    distributor.RegisterCmdReceiver("game", &game);

    cl_Command command("Start");
    command.GetArguments().Get(-1)->SetInt(1);
    EXPECT_TRUE(distributor.SendCmd("game", command));
    ASSERT_EQ(command.GetResults().GetCount(), 1);
    // The receiver writes its argument count into the sender's own command, and one argument was
    // given.
    EXPECT_EQ(command.GetResults().Get(0)->GetInt(), 1);

    game.m_answer = false;
    cl_Command failing("Stop");
    EXPECT_FALSE(distributor.SendCmd("game", failing));
    // "Stop" was delivered although the send returned false: here false is the receiver's answer.
    // The empty log tells it apart from an unknown name, which would warn.
    EXPECT_EQ(game.m_names, (std::vector<std::string>{"Start", "Stop"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CommandDistributor, UnknownReceiverWarnsAndLeavesTheResultsEmpty)
{
    cl_LogCapture log;
    cl_CommandDistributor distributor;
    st_RecordingReceiver game;
    distributor.RegisterCmdReceiver("game", &game);

    cl_Command command("Start");
    // Differs from the registered name only in its capital, so the lookup is case-sensitive here
    // too.
    EXPECT_FALSE(distributor.SendCmd("Game", command));
    EXPECT_EQ(command.GetResults().GetCount(), 0);
    EXPECT_TRUE(game.m_names.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind from position 0 can match only at the start of the line. The text stops at the opening
    // bracket, so what stands inside it is not fixed.
    EXPECT_EQ(log.Lines()[0].rfind("A Command-Receiver with the name 'Game' does not exist! -> "
                                   "source/common/CommandDistributor.cpp(",
                                   0),
              0u);
    EXPECT_NE(log.Lines()[0].find("<cl_CommandDistributor::SendCmd>"), std::string::npos);
    EXPECT_EQ(log.Bits()[0], LOG_WARNING);
}

TEST(CommandDistributor, UnregisterRemovesByNameAndWarnsForAnUnknownOne)
{
    cl_LogCapture log;
    cl_CommandDistributor distributor;
    st_RecordingReceiver game;
    distributor.RegisterCmdReceiver("game", &game);
    EXPECT_TRUE(distributor.UnRegisterCmdReceiver("game"));
    EXPECT_EQ(distributor.FindReceiver("game"), nullptr);
    // Removing the same name a second time is the unknown case: it returns false and logs one
    // warning.
    EXPECT_FALSE(distributor.UnRegisterCmdReceiver("game"));
    EXPECT_EQ(log.Count("A CmdReceiver with the name game does not exist!"), 1);
    EXPECT_EQ(log.Count("<cl_CommandDistributor::UnRegisterCmdReceiver>"), 1);
    cl_Command command("Start");
    EXPECT_FALSE(distributor.SendCmd("game", command));
}
} // namespace
