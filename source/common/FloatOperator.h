#pragma once
/**
 * Arithmetic on two operands, each a constant or following a source:
 * add, sub, mul, div, pow, min, max, mod, and on the first operand alone abs,
 * inv and sqrt. Recomputed only when a followed source changes.
 */
#include "common/FloatSource.h"
#include "common/IFloatSourceListener.h"

enum FloatOperation : int
{
    FLOAT_OP_ADD = 0,
    FLOAT_OP_SUB = 1,
    FLOAT_OP_MUL = 2,
    FLOAT_OP_DIV = 3,
    FLOAT_OP_POW = 4,
    FLOAT_OP_MIN = 5,
    FLOAT_OP_MAX = 6,
    FLOAT_OP_MOD = 7,
    FLOAT_OP_ABS = 8,
    FLOAT_OP_INV = 9,
    FLOAT_OP_SQRT = 10,
    FLOAT_OP_NONE = 11, // never computed: the value stays 0
};

class cl_FloatOperator : public cl_FloatSource, public IFloatSourceListener
{
public:
    /** The first operand follows the source, the second is 1.0; nothing is computed until the source changes. */
    cl_FloatOperator(cl_FloatSource* source, FloatOperation operation);
    /** Both operands follow their sources; computed at once. */
    cl_FloatOperator(cl_FloatSource* first, cl_FloatSource* second, FloatOperation operation);
    cl_FloatOperator(cl_FloatSource* first, float second, FloatOperation operation);
    cl_FloatOperator(float first, cl_FloatSource* second, FloatOperation operation);
    ~cl_FloatOperator() override;

    void OnValueChanged(cl_FloatSource* source, float oldValue, float newValue) override;
    void OnSourceDestroyed(cl_FloatSource* source) override;

private:
    void Follow();
    void Compute();

    FloatOperation m_operation;
    float m_first;
    cl_FloatSource* m_firstSource;
    float m_second;
    cl_FloatSource* m_secondSource;
};
