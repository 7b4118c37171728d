#pragma once

// Three 32-bit floats with the arithmetic the tangent computation needs.
class Vec3 {
public:
    Vec3() { Zero(); }
    Vec3(float x, float y, float z) { Set(x, y, z); }
    Vec3(const Vec3& other) { *this = other; }

    void Set(float x, float y, float z);
    void operator=(const Vec3& other);

    // Computed in double precision, rounded to float.
    float Length() const;
    // No zero test: the zero vector becomes NaN.
    Vec3& Normalize();

    bool operator==(const Vec3& other) const;
    Vec3 operator+(const Vec3& other) const;
    Vec3& operator+=(const Vec3& other);
    Vec3 operator-(const Vec3& other) const;
    Vec3 operator-() const;
    Vec3& operator-=(const Vec3& other);
    // Summed in float, x first, each partial sum rounded.
    float Dot(const Vec3& other) const;
    // this x other
    Vec3 Cross(const Vec3& other) const;
    Vec3 operator*(float scale) const;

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
