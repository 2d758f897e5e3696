#pragma once

#include "video/webrtc/RtcSdk.h"

#include <QMutex>
#include <QOpenGLFunctions>

class QOpenGLContext;
class QOpenGLShaderProgram;

// Draws I420 pictures with OpenGL: the three planes as single-channel
// textures, converted to RGB in a fragment shader, fitted to the view by
// cropping. Runs on the thread whose OpenGL context paints the view.
class VideoRendererOpenGL : protected QOpenGLFunctions
{
public:
    static constexpr int kVertexFloats = 20; // 4 vertices of x, y, z, u, v

    VideoRendererOpenGL(int viewWidth, int viewHeight);
    ~VideoRendererOpenGL();

    int initialize(int width, int height);
    bool hasProgram() const { return m_program != nullptr; }
    void setViewSize(int width, int height);
    int setCoordinates(float zOrder, float left, float top, float right, float bottom);
    void setFrameInfo(int rotation, bool mirrored);
    int renderFrame(const rtc::IVideoFrame &frame);

    // The vertex table for a picture of the texture size in a view of the
    // view size: texture coordinates for the rotation (mirrored when left is
    // greater than right) and positions that crop the picture to fill the
    // view. Keeps the positions when the view is empty.
    static void computeVertices(float vertices[kVertexFloats], int rotation, float zOrder, float left, float top,
                                float right, float bottom, int textureWidth, int textureHeight, int viewWidth,
                                int viewHeight);

private:
    bool setupVertices();
    void bindAttributes(int positionLocation, int textureLocation);
    void setupTextures(const rtc::IVideoFrame &frame);
    void uploadPlane(const rtc::IVideoFrame &frame, rtc::IVideoFrame::PlaneType plane, int width, int height);

    QMutex m_lock;
    QOpenGLShaderProgram *m_program = nullptr;
    QOpenGLContext *m_context = nullptr;
    float m_vertices[kVertexFloats];
    float m_zOrder = 0.0f;
    float m_left = 1.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 1.0f;
    int m_renderMode = 1;
    int m_textureWidth = -1;
    int m_textureHeight = -1;
    GLuint m_textures[3] = { 0, 0, 0 };
    int m_viewWidth;
    int m_viewHeight;
    bool m_verticesDirty = true;
    int m_rotation = 0;
    bool m_mirrored = false;
};
