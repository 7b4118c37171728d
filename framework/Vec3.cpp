#include "Vec3.h"

#include <cmath>
#include <iostream>

void Vec3::Set(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

void Vec3::operator=(const Vec3& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
}

float Vec3::Length() const
{
    double sum = double(x) * x + double(y) * y + double(z) * z;
    return float(std::sqrt(sum));
}

Vec3& Vec3::Normalize()
{
    float length = Length();
    x /= length;
    y /= length;
    z /= length;
    return *this;
}

bool Vec3::operator==(const Vec3& other) const
{
    return x == other.x && y == other.y && z == other.z;
}

Vec3 Vec3::operator+(const Vec3& other) const
{
    return Vec3(x + other.x, y + other.y, z + other.z);
}

Vec3& Vec3::operator+=(const Vec3& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vec3 Vec3::operator-(const Vec3& other) const
{
    return Vec3(x - other.x, y - other.y, z - other.z);
}

Vec3 Vec3::operator-() const
{
    return Vec3(-x, -y, -z);
}

Vec3& Vec3::operator-=(const Vec3& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

float Vec3::Dot(const Vec3& other) const
{
    // Each step is stored to a float so the rounding does not depend on the compiler.
    float sum = 0.0f;
    sum += x * other.x;
    sum += y * other.y;
    sum += z * other.z;
    return sum;
}

Vec3 Vec3::Cross(const Vec3& other) const
{
    return Vec3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

Vec3 Vec3::operator*(float scale) const
{
    return Vec3(x * scale, y * scale, z * scale);
}

void Vec3::Print() const
{
    std::cout << x << "  " << y << "  " << z;
}
