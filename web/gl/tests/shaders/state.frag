#version 110
// One pixel per value of the fixed-function state the shaders read, left to right.

varying vec3 normal;
varying vec4 coordinate1;

void main()
{
    int i = int(gl_FragCoord.x);
    vec4 value = vec4(-1.0);
    if (i < 4)
        value = gl_ModelViewMatrix[i];
    else if (i < 8)
        value = gl_ProjectionMatrix[i - 4];
    else if (i < 12)
        value = gl_ModelViewProjectionMatrix[i - 8];
    else if (i < 15)
        value = vec4(gl_NormalMatrix[i - 12], 0.0);
    else if (i < 19)
        value = gl_TextureMatrix[1][i - 15];
    else if (i == 19)
        value = gl_LightSource[0].position;
    else if (i == 20)
        value = vec4(gl_LightSource[0].spotDirection, gl_LightSource[0].spotCosCutoff);
    else if (i == 21)
        value = vec4(gl_LightSource[0].constantAttenuation, gl_LightSource[0].linearAttenuation,
                     gl_LightSource[0].quadraticAttenuation, gl_LightSource[0].spotExponent);
    else if (i == 22)
        value = gl_LightSource[0].diffuse;
    else if (i == 23)
        value = gl_LightSource[0].halfVector;
    else if (i == 24)
        value = gl_LightSource[1].position;
    else if (i == 25)
        value = gl_LightSource[1].specular;
    else if (i == 26)
        value = gl_LightModel.ambient;
    else if (i == 27)
        value = vec4(normal, 0.0);
    else if (i == 28)
        value = coordinate1;
    else if (i == 29)
        value = gl_Color;
    gl_FragColor = value;
}
