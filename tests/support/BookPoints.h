#pragma once
/**
 * Where the points of the main menu's open pages show in a 1280 x 1024
 * window, with the book at rest (zoom 0.5): each page's corners as the menu's
 * camera sees the leaves, and a point (u, v) of the page (0 to 1, v down, as
 * the page's entries place themselves) between them. For tests that point at
 * the book's entries with xdotool.
 */
struct st_WindowPoint
{
    int x = 0;
    int y = 0;
};

namespace BookPoints
{
/** The window pixel of a point between four corners: top left, bottom left, bottom right, top right. */
inline st_WindowPoint Between(const double (&corners)[4][2], double u, double v)
{
    const double x = (1 - u) * (1 - v) * corners[0][0] + (1 - u) * v * corners[1][0] + u * v * corners[2][0] +
                     u * (1 - v) * corners[3][0];
    const double y = (1 - u) * (1 - v) * corners[0][1] + (1 - u) * v * corners[1][1] + u * v * corners[2][1] +
                     u * (1 - v) * corners[3][1];
    return {static_cast<int>(x + 0.5), static_cast<int>(y + 0.5)};
}

/** A point of the left-hand page. */
inline st_WindowPoint Left(double u, double v)
{
    static const double corners[4][2] = {{202.1, 194.0}, {205.8, 814.4}, {615.6, 809.7}, {611.9, 193.9}};
    return Between(corners, u, v);
}

/** A point of the right-hand page. */
inline st_WindowPoint Right(double u, double v)
{
    static const double corners[4][2] = {{612.2, 192.4}, {615.9, 811.1}, {1021.7, 806.5}, {1018.0, 192.3}};
    return Between(corners, u, v);
}
} // namespace BookPoints
