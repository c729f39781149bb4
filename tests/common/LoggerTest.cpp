/*
 * Checks that cl_Logger::ShortFunctionName cuts a function signature down to the innermost class
 * and the function. A table of written-out signatures covers the forms one by one. A second test
 * feeds in the signatures that cl_Sample and FreeFunction report about themselves, so that a
 * compiler which writes them differently is noticed.
 */
#include "common/Logger.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The result keeps at most the last two parts of the qualified name, whether the first is a class
// or a namespace: vrel::cl_Outer::cl_Inner::Method becomes cl_Inner::Method, and
// vrel::detail::Helper becomes detail::Helper. An anonymous namespace is dropped.
struct st_Signature
{
    const char* pretty;
    const char* expected;
};

// Signatures as GCC's __PRETTY_FUNCTION__ writes them.
const st_Signature kSignatures[] = {
    {"void cl_AssetPool::AddAsset(cl_Asset*)", "cl_AssetPool::AddAsset"},
    {"virtual bool cl_VrelLog::Log(const String&, int)", "cl_VrelLog::Log"},
    {"Ogre::String cl_Preferences::GetValue(const String&) const", "cl_Preferences::GetValue"},
    {"const Ogre::String& cl_Foo::Name() const", "cl_Foo::Name"},
    {"static T* ISingleton<T>::GetSingletonPtr() [with T = cl_GameTime]",
     "ISingleton::GetSingletonPtr"},
    {"void ISingleton<vrel::cl_X>::Reset()", "ISingleton::Reset"},
    {"std::map<int, std::vector<int> > cl_Foo::Table(std::pair<int, int>)", "cl_Foo::Table"},
    {"void cl_Foo::Each(F) [with F = cl_Foo::Run()::<lambda(int)>]", "cl_Foo::Each"},
    {"cl_Foo::Run()::<lambda(int)>", "cl_Foo::Run"},
    {"cl_Foo::cl_Foo()", "cl_Foo::cl_Foo"},
    {"virtual cl_Foo::~cl_Foo()", "cl_Foo::~cl_Foo"},
    {"int main(int, char**)", "main"},
    {"void FreeHelper()", "FreeHelper"},
    {"void vrel::detail::Helper(int)", "detail::Helper"},
    {"void vrel::cl_Outer::cl_Inner::Method()", "cl_Inner::Method"},
    {"void {anonymous}::Helper()", "Helper"},
    {"void {anonymous}::cl_Local::Run()", "cl_Local::Run"},
    {"bool cl_Foo::operator<(const cl_Foo&) const", "cl_Foo::operator<"},
    {"bool cl_Foo::operator<=(const cl_Foo&) const", "cl_Foo::operator<="},
    {"cl_Foo& cl_Foo::operator<<(int)", "cl_Foo::operator<<"},
    {"cl_Foo* cl_Foo::operator->()", "cl_Foo::operator->"},
    {"void cl_Foo::operator()(int)", "cl_Foo::operator()"},
    {"cl_Foo::operator bool() const", "cl_Foo::operator bool"},
    {"bool operator==(const cl_Foo&, const cl_Foo&)", "operator=="},
    {"int cl_Foo::operatorCount() const", "cl_Foo::operatorCount"},
};

class cl_Sample
{
public:
    virtual ~cl_Sample() = default;
    virtual const char* Virtual() const { return __PRETTY_FUNCTION__; }
    template <typename T> static const char* Template(T) { return __PRETTY_FUNCTION__; }
    // A comparison has to return bool, so it hands its signature out through last.
    bool operator<(const cl_Sample&) const
    {
        last = __PRETTY_FUNCTION__;
        return false;
    }
    const char* Lambda() const
    {
        // The macro names the lambda it stands in, so the shortened name has to lead back to the
        // enclosing method.
        return std::function<const char*()>([] { return __PRETTY_FUNCTION__; })();
    }
    // Null until operator< has run; then it points at a string that lives as long as the program.
    mutable const char* last = nullptr;
};

const char* FreeFunction() { return __PRETTY_FUNCTION__; }
} // namespace

TEST(ShortFunctionName, KeepsTheInnermostClassAndTheFunction)
{
    for (const st_Signature& signature : kSignatures)
        EXPECT_EQ(cl_Logger::ShortFunctionName(signature.pretty), signature.expected)
            << signature.pretty;
}

TEST(ShortFunctionName, ReadsThisCompilersSignatures)
{
    cl_Sample sample;
    EXPECT_EQ(cl_Logger::ShortFunctionName(sample.Virtual()), "cl_Sample::Virtual");
    EXPECT_EQ(cl_Logger::ShortFunctionName(cl_Sample::Template(1)), "cl_Sample::Template");
    // Also run for its side effect: it fills last, which the next line reads.
    EXPECT_FALSE(sample < sample);
    EXPECT_EQ(cl_Logger::ShortFunctionName(sample.last), "cl_Sample::operator<");
    EXPECT_EQ(cl_Logger::ShortFunctionName(sample.Lambda()), "cl_Sample::Lambda");
    EXPECT_EQ(cl_Logger::ShortFunctionName(FreeFunction()), "FreeFunction");
}
