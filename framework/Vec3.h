#pragma once

// Three 32-bit floats with the arithmetic the tangent computation needs. The arithmetic is
// inline: the mesh loader runs it millions of times per load.
class Vec3 {
public:
    Vec3() { Zero(); }
    Vec3(float x, float y, float z) { Set(x, y, z); }
    Vec3(const Vec3& other) { *this = other; }

    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }
    void operator=(const Vec3& other) { Set(other.x, other.y, other.z); }

    // Computed in double precision, rounded to float.
    float Length() const;
    // No zero test: the zero vector becomes NaN.
    Vec3& Normalize();

    bool operator==(const Vec3& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    Vec3 operator+(const Vec3& other) const { return Vec3(x + other.x, y + other.y, z + other.z); }
    Vec3& operator+=(const Vec3& other)
    {
        Set(x + other.x, y + other.y, z + other.z);
        return *this;
    }
    Vec3 operator-(const Vec3& other) const { return Vec3(x - other.x, y - other.y, z - other.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3& operator-=(const Vec3& other)
    {
        Set(x - other.x, y - other.y, z - other.z);
        return *this;
    }
    // Summed in float from 0, x first, each partial sum rounded to float.
    float Dot(const Vec3& other) const
    {
        float sum = 0.0f;
        sum += x * other.x;
        sum += y * other.y;
        sum += z * other.z;
        return sum;
    }
    // this x other
    Vec3 Cross(const Vec3& other) const
    {
        return Vec3(y * other.z - z * other.y, z * other.x - x * other.z,
                    x * other.y - y * other.x);
    }
    Vec3 operator*(float scale) const { return Vec3(x * scale, y * scale, z * scale); }

    // "x  y  z" in the stream's default float format, no line end.
    void Print() const;

    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }
    void Zero() { x = y = z = 0.0f; }

private:
    float x;
    float y;
    float z;
};
