#version 110
// Light volumes: the volume's corners through the modelview and projection, and the clip-space
// position from which each fragment finds its pixel of the geometry buffer.

varying vec4 clipPosition;

void main()
{
    gl_Position = ftransform();
    clipPosition = gl_Position;
}
