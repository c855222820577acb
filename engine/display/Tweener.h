#pragma once
// Easing curves: each maps a time within [m_timeStart, m_timeEnd] onto a blend from one value
// to another. Times outside the range extrapolate; nothing clamps. The factors of a curve are
// formed in double precision and rounded to float before they scale the value, whose own
// arithmetic (T's +, - and * by float) is single precision.
#include <cmath>

namespace Weft
{

// Durations and stage time, in seconds.
typedef double TimeType;

template <class T, class A, class Time> class Tweener
{
public:
    // constexpr, so that the shared instances are constant-initialised.
    constexpr Tweener(Time timeStart = Time(0), Time timeEnd = Time(1))
        : m_timeStart(timeStart), m_timeEnd(timeEnd)
    {}
    virtual ~Tweener() = default;
    virtual T interpolate(A from, A to, Time t) const = 0;

    Time m_timeStart;
    Time m_timeEnd;

protected:
    // t mapped so that m_timeStart gives 0 and m_timeEnd gives 1.
    double progress(Time t) const
    {
        return (static_cast<double>(t) - static_cast<double>(m_timeStart)) /
               (static_cast<double>(m_timeEnd) - static_cast<double>(m_timeStart));
    }
};

template <class T, class A, class Time> class TweenerLinear : public Tweener<T, A, Time>
{
public:
    using Tweener<T, A, Time>::Tweener;
    T interpolate(A from, A to, Time t) const override
    {
        const float u = static_cast<float>(this->progress(t));
        return from + (to - from) * u;
    }
};

template <class T, class A, class Time> class TweenerQuadEaseIn : public Tweener<T, A, Time>
{
public:
    using Tweener<T, A, Time>::Tweener;
    T interpolate(A from, A to, Time t) const override
    {
        const float u = static_cast<float>(this->progress(t));
        return from + ((to - from) * u) * u;
    }
};

template <class T, class A, class Time> class TweenerQuadEaseOut : public Tweener<T, A, Time>
{
public:
    using Tweener<T, A, Time>::Tweener;
    T interpolate(A from, A to, Time t) const override
    {
        const double u = this->progress(t);
        return from + ((from - to) * static_cast<float>(u)) * static_cast<float>(u - 2.0);
    }
};

template <class T, class A, class Time> class TweenerQuadEaseInOut : public Tweener<T, A, Time>
{
public:
    using Tweener<T, A, Time>::Tweener;
    T interpolate(A from, A to, Time t) const override
    {
        const double s = 2.0 * this->progress(t);
        if (s < 1.0)
            return from + (((to - from) * 0.5f) * static_cast<float>(s)) * static_cast<float>(s);
        return from + ((from - to) * 0.5f) * static_cast<float>((s - 1.0) * (s - 3.0) - 1.0);
    }
};

template <class T, class A, class Time> class TweenerSinEaseOut : public Tweener<T, A, Time>
{
public:
    using Tweener<T, A, Time>::Tweener;
    T interpolate(A from, A to, Time t) const override
    {
        // The single-precision pi/2, widened: the curve's constant, not the double one.
        const double halfPi = static_cast<double>(1.5707963705062866);
        return from + (to - from) * static_cast<float>(std::sin(this->progress(t) * halfPi));
    }
};

} // namespace Weft
