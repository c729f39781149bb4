#pragma once
/**
 * A typed value: nil, int, double, string, bool, pointer, list or table.
 *
 * Commands carry their arguments and results in it; it is also the program's
 * general typed value (event data, Lua globals, script results, asset
 * parameters). A list or table argument owns its list or table; copies are
 * deep. A getter of the wrong kind logs a warning and gives a neutral value.
 */
#include <OgrePrerequisites.h>

#include <cstdint>

class cl_ArgList;
class cl_ArgTable;

class cl_Argument final
{
public:
    enum Type : int32_t
    {
        TYPE_NIL = 0,
        TYPE_INT = 1,
        TYPE_DOUBLE = 2,
        TYPE_STRING = 3,
        TYPE_BOOL = 4,
        TYPE_POINTER = 5,
        TYPE_LIST = 6,
        TYPE_TABLE = 7,
    };

    cl_Argument() = default;
    cl_Argument(const cl_Argument& other);
    cl_Argument& operator=(const cl_Argument& other);
    ~cl_Argument()
    {
        if (Owns())
            ReleaseOwned();
    }

    int GetType() const { return m_type; }
    bool IsNil() const { return m_type == TYPE_NIL; }

    // The plain setters are inline: every command sets its arguments and results through them.
    void SetNil() { Release(); }
    void SetInt(int value)
    {
        ReleaseOwning();
        m_type = TYPE_INT;
        m_value.i = value;
    }
    void SetBool(bool value)
    {
        ReleaseOwning();
        m_type = TYPE_BOOL;
        m_value.b = value;
    }
    void SetDouble(double value)
    {
        ReleaseOwning();
        m_type = TYPE_DOUBLE;
        m_value.d = value;
    }
    /** Takes the text by value: a temporary is moved in, not copied twice. */
    void SetString(Ogre::String value);
    void SetEmptyList();
    void SetEmptyTable();

    int GetInt() const
    {
        if (m_type == TYPE_INT)
            return m_value.i;
        if (m_type == TYPE_DOUBLE)
        {
            // Truncation toward zero is defined only inside the int range.
            if (m_value.d > -2147483649.0 && m_value.d < 2147483648.0)
                return static_cast<int>(m_value.d);
            return ClampToInt(m_value.d);
        }
        return WarnNotInt();
    }
    double GetDouble() const
    {
        if (m_type == TYPE_DOUBLE)
            return m_value.d;
        if (m_type == TYPE_INT)
            return m_value.i;
        return WarnNotDouble();
    }
    bool GetBool() const
    {
        if (m_type == TYPE_BOOL)
            return m_value.b;
        return WarnNotBool();
    }
    Ogre::String GetString() const
    {
        if (m_type == TYPE_STRING)
            return m_value.text;
        return WarnNotString();
    }
    /** The text of a string argument without a copy; empty for every other kind. */
    const Ogre::String& GetText() const { return m_type == TYPE_STRING ? m_value.text : NoText(); }

    cl_ArgList* GetList() const;
    cl_ArgTable* GetTable() const;

    /** Key equality of cl_ArgTable: same type code and same value; lists and tables never match. */
    bool KeyEquals(const cl_Argument& other) const;

    /** Short human-readable form for log lines and tests. */
    Ogre::String ToString() const;

private:
    /** True for the kinds that hold something to free: a text, a list, a table. */
    bool Owns() const { return ((1u << m_type) & OWNING_KINDS) != 0; }
    /** Drops an owned text, list or table; the argument is nil afterwards. */
    void Release()
    {
        ReleaseOwning();
        m_type = TYPE_NIL;
        m_value.d = 0.0;
    }
    /**
     * Drops an owned text, list or table, for a setter that writes the type and
     * the value itself next. The slot keeps bytes that were written before: every
     * argument starts with a zeroed slot, so none of it is ever left unset.
     */
    void ReleaseOwning()
    {
        if (Owns())
            ReleaseOwned();
    }
    /** Frees what a string, list or table argument holds, leaving the value slot raw. */
    void ReleaseOwned();
    /** Takes over what other holds; other is nil afterwards. This argument holds nothing to free. */
    void TakeFrom(cl_Argument& other);
    static const Ogre::String& NoText();
    void CopyFrom(const cl_Argument& other);
    static int ClampToInt(double value);
    int WarnNotInt() const;
    double WarnNotDouble() const;
    bool WarnNotBool() const;
    Ogre::String WarnNotString() const;

    static constexpr unsigned OWNING_KINDS = (1u << TYPE_STRING) | (1u << TYPE_LIST) | (1u << TYPE_TABLE);

    // The text shares the slot of the other kinds' values: a number or nil argument has no
    // text to build or free, and a short text still lives inside the argument.
    union u_Value
    {
        u_Value() : d(0.0) {}
        ~u_Value() {}
        int32_t i;
        double d;
        bool b;
        void* p;
        cl_ArgList* list;
        cl_ArgTable* table;
        Ogre::String text; // constructed only while the type is string
    };

    int32_t m_type = TYPE_NIL;
    u_Value m_value;
};
