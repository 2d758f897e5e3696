/*
 * Uploads the three planes of a frame to textures and draws them as one quad of two triangles,
 * with the colour conversion done in the fragment shader. initialize() has to succeed with a
 * current context before renderFrame() draws anything. The setters only store values under the
 * lock; setCoordinates() and setFrameInfo() also mark the vertex table dirty, and the next
 * renderFrame() recomputes it. The table lives in client memory that OpenGL reads at the draw
 * call, so it can be rewritten in place after the attribute pointers are set.
 */
#include "VideoRendererOpenGL.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <cstring>

namespace {
const float kInitialVertices[VideoRendererOpenGL::kVertexFloats] = {
    -1.0f, -1.0f, 0.0f, 1.0f, 0.0f, // bottom left
    1.0f,  -1.0f, 0.0f, 0.0f, 0.0f, // bottom right
    1.0f,  1.0f,  0.0f, 0.0f, 1.0f, // top right
    -1.0f, 1.0f,  0.0f, 1.0f, 1.0f, // top left
};
// Two triangles share the diagonal from bottom left (0) to top right (2): 0-3-2 covers the upper
// left half, 0-2-1 the lower right.
const GLubyte kIndices[] = { 0, 3, 2, 0, 2, 1 };
constexpr int kStrideBytes = 5 * sizeof(float);

// Positions arrive as three floats and OpenGL fills in w as 1, so they are clip coordinates
// already: -1 to 1 spans the viewport, and what lies beyond is cut off. The cropping relies on
// this.
const char *const kVertexShader = R"(
attribute vec4 aPosition;
attribute vec2 aTextureCoord;
varying vec2 vTextureCoord;
void main() {
    gl_Position = aPosition;
    vTextureCoord = aTextureCoord;
}
)";

// Limited-range BT.601.
const char *const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D Ytex;
uniform sampler2D Utex;
uniform sampler2D Vtex;
varying vec2 vTextureCoord;
void main() {
    float y = texture2D(Ytex, vTextureCoord).r;
    float u = texture2D(Utex, vTextureCoord).r;
    float v = texture2D(Vtex, vTextureCoord).r;
    y = 1.1643 * (y - 0.0625);
    u = u - 0.5;
    v = v - 0.5;
    float r = y + 1.5958 * v;
    float g = y - 0.39173 * u - 0.81290 * v;
    float b = y + 2.017 * u;
    gl_FragColor = vec4(r, g, b, 1.0);
}
)";
}

VideoRendererOpenGL::VideoRendererOpenGL(int viewWidth, int viewHeight)
    : m_viewWidth(viewWidth)
    , m_viewHeight(viewHeight)
{
    // No OpenGL call is made here, so no context is needed yet. The table needs valid positions
    // from the start because computeVertices leaves them alone while the view is empty.
    std::memcpy(m_vertices, kInitialVertices, sizeof(m_vertices));
}

VideoRendererOpenGL::~VideoRendererOpenGL()
{
    qDebug() << "VideoRendererOpenGL::~VideoRendererOpenGL";
    // The program and textures belong to the context that made them; where it
    // is gone or not current here they went, or go, with it.
    if (m_context && QOpenGLContext::currentContext() == m_context) {
        // The three names are generated together, so a zero first name means that none exist.
        if (m_textures[0])
            glDeleteTextures(3, m_textures);
        delete m_program;
    }
}

int VideoRendererOpenGL::initialize(int width, int height)
{
    QMutexLocker lock(&m_lock);
    // A repeated call succeeds without doing anything, and also leaves the stored view size as it
    // was.
    if (m_program)
        return 0;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return -1;
    // Resolves the functions for the current context, so it must follow the context check and
    // precede every other gl call of this class.
    initializeOpenGLFunctions();
    auto *program = new QOpenGLShaderProgram;
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
        || !program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program->link()) {
        qWarning() << "VideoRendererOpenGL::initialize" << "shader program:" << program->log();
        delete program;
        return -1;
    }
    // Set only after linking succeeded, so a non-null m_program means a usable one, and a failed
    // attempt can be repeated.
    m_program = program;
    m_context = context;
    m_viewWidth = width;
    m_viewHeight = height;
    return 0;
}

void VideoRendererOpenGL::setViewSize(int width, int height)
{
    QMutexLocker lock(&m_lock);
    m_viewWidth = width;
    m_viewHeight = height;
}

int VideoRendererOpenGL::setCoordinates(float zOrder, float left, float top, float right, float bottom)
{
    QMutexLocker lock(&m_lock);
    m_zOrder = zOrder;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_verticesDirty = true;
    return 0;
}

void VideoRendererOpenGL::setFrameInfo(int rotation, bool mirrored)
{
    QMutexLocker lock(&m_lock);
    // Unchanged values do not mark the table dirty, so repeated calls cost no recomputation.
    if (rotation == m_rotation && mirrored == m_mirrored)
        return;
    m_rotation = rotation;
    m_mirrored = mirrored;
    m_verticesDirty = true;
}

void VideoRendererOpenGL::bindAttributes(int positionLocation, int textureLocation)
{
    // Client-side arrays: no buffer object of the scene graph may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Each vertex is five floats, 20 bytes: x, y, z at offset 0 and u, v at offset 3. OpenGL keeps
    // these pointers and reads m_vertices only when drawing.
    glVertexAttribPointer(GLuint(positionLocation), 3, GL_FLOAT, GL_FALSE, kStrideBytes, m_vertices);
    glVertexAttribPointer(GLuint(textureLocation), 2, GL_FLOAT, GL_FALSE, kStrideBytes, m_vertices + 3);
}

int VideoRendererOpenGL::renderFrame(const rtc::IVideoFrame &frame)
{
    if (frame.isZeroSize())
        return -1;
    QMutexLocker lock(&m_lock);
    if (!m_program)
        return -1;
    const int position = m_program->attributeLocation("aPosition");
    const int textureCoord = m_program->attributeLocation("aTextureCoord");
    if (position < 0 || textureCoord < 0)
        return -1;
    bindAttributes(position, textureCoord);
    glEnableVertexAttribArray(GLuint(position));
    glEnableVertexAttribArray(GLuint(textureCoord));
    m_program->bind();
    // The sampler numbers are texture units and must match the units that setupTextures and
    // uploadPlane select for each plane.
    m_program->setUniformValue("Ytex", 0);
    m_program->setUniformValue("Utex", 1);
    m_program->setUniformValue("Vtex", 2);
    glViewport(0, 0, m_viewWidth, m_viewHeight);

    glClear(GL_COLOR_BUFFER_BIT);

    // The stored size starts at -1, so the first frame creates the textures; later ones reuse the
    // storage until the size changes. This comes before setupVertices, which needs the new picture
    // size for the crop.
    if (frame.width() != m_textureWidth || frame.height() != m_textureHeight)
        setupTextures(frame);
    if (m_verticesDirty && setupVertices())
        m_verticesDirty = false;

    // Rows of odd widths are not 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadPlane(frame, rtc::IVideoFrame::Y_PLANE, m_textureWidth, m_textureHeight);
    uploadPlane(frame, rtc::IVideoFrame::U_PLANE, m_textureWidth / 2, m_textureHeight / 2);
    uploadPlane(frame, rtc::IVideoFrame::V_PLANE, m_textureWidth / 2, m_textureHeight / 2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // With no element buffer bound, the last argument of glDrawElements is a client memory
    // address; otherwise it would be taken as an offset into that buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kIndices);

    // Leave the state as the scene graph expects it.
    glDisableVertexAttribArray(GLuint(position));
    glDisableVertexAttribArray(GLuint(textureCoord));
    // Counts down so that unit 0 is the active one at the end.
    for (int unit = 2; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_program->release();
    return 0;
}

void VideoRendererOpenGL::setupTextures(const rtc::IVideoFrame &frame)
{
    if (!m_textures[0])
        glGenTextures(3, m_textures);
    const int width = frame.width();
    const int height = frame.height();
    // Chroma planes have half the width and height: a 640x360 frame gets one 640x360 texture and
    // two of 320x180.
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? width : width / 2;
        const int h = plane == 0 ? height : height / 2;
        glActiveTexture(GL_TEXTURE0 + GLenum(plane));
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
        // There are no mipmaps, so the minifying filter must be one that does not use them, or the
        // texture would be incomplete. Clamping is what OpenGL ES 2 demands for sizes that are not
        // powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only reserves storage; uploadPlane fills it for each frame. A luminance texture returns
        // its single byte in the red channel, which the shader reads.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    }
    m_textureWidth = width;
    m_textureHeight = height;
    // A new picture size can change the aspect ratio and with it the crop.
    m_verticesDirty = true;
}

void VideoRendererOpenGL::uploadPlane(const rtc::IVideoFrame &frame, rtc::IVideoFrame::PlaneType plane, int width,
                                      int height)
{
    // The plane's enum value serves as texture unit and as index into m_textures.
    glActiveTexture(GL_TEXTURE0 + GLenum(plane));
    glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
    const unsigned char *data = frame.buffer(plane);
    const int stride = frame.stride(plane);
    if (stride == width) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
        return;
    }
    // Rows with padding are sent one at a time, since OpenGL ES 2 has no unpack row length. With a
    // stride of 704 and a width of 640, each step skips the 64 padding bytes.
    for (int row = 0; row < height; ++row) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
        data += stride;
    }
}

bool VideoRendererOpenGL::setupVertices()
{
    computeVertices(m_vertices, m_rotation, m_zOrder, m_left, m_top, m_right, m_bottom, m_textureWidth,
                    m_textureHeight, m_viewWidth, m_viewHeight);
    const int position = m_program->attributeLocation("aPosition");
    const int textureCoord = m_program->attributeLocation("aTextureCoord");
    if (position < 0 || textureCoord < 0)
        return false;
    bindAttributes(position, textureCoord);
    return true;
}

void VideoRendererOpenGL::computeVertices(float vertices[kVertexFloats], int rotation, float zOrder, float left,
                                          float top, float right, float bottom, int textureWidth,
                                          int textureHeight, int viewWidth, int viewHeight)
{
    // Brings -90 to 270. Values other than 90, 180 and 270 after this step use the unrotated
    // table.
    int r = rotation;
    if (r < 0)
        r += 360;
    const bool quarterTurn = r == 90 || r == 270;

    float uv[4][2];
    if (quarterTurn) {
        const float table[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
        std::memcpy(uv, table, sizeof(uv));
    } else if (r == 180) {
        const float table[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
        std::memcpy(uv, table, sizeof(uv));
    } else {
        const float table[4][2] = { { 1, 0 }, { 0, 0 }, { 0, 1 }, { 1, 1 } };
        std::memcpy(uv, table, sizeof(uv));
    }
    // Swaps the texture coordinates of the two bottom corners and of the two top corners, which
    // mirrors the picture left to right on screen at any rotation. The order of left and right is
    // all that counts; their values do not enter the positions.
    if (left > right) {
        std::swap(uv[0][0], uv[1][0]);
        std::swap(uv[0][1], uv[1][1]);
        std::swap(uv[2][0], uv[3][0]);
        std::swap(uv[2][1], uv[3][1]);
    }
    for (int i = 0; i < 4; ++i) {
        vertices[i * 5 + 3] = uv[i][0];
        vertices[i * 5 + 4] = uv[i][1];
    }

    if (viewWidth < 1 || viewHeight < 1)
        return;
    double w = textureWidth;
    double h = textureHeight;
    // After a quarter turn the picture's width lies along the view's height, so the aspect ratio
    // is taken from the swapped sides.
    if (quarterTurn)
        std::swap(w, h);
    if (w < 1)
        w = 640;
    if (h < 1)
        h = 360;
    const double fa = h / w;
    const double va = double(viewHeight) / double(viewWidth);
    double L = 0.0, R = 1.0, T = top, B = bottom;
    // The picture is taller than the view: widths are matched and the surplus height goes half
    // above, half below. For 640x480 in a 640x360 view, t is (480/360 - 1) / 2 = 0.167, so y runs
    // from -1.33 to 1.33.
    if (fa > va) {
        const double t = (h / double(std::max(1, int(w * va))) - 1.0) * (B - T) * 0.5;
        T -= t;
        B += t;
    } else if (va > fa) {
        // The picture is wider: heights are matched and the sides are cut. For 640x360 in a
        // 100x100 view, t is (640/360 - 1) / 2 = 0.389, so x runs from -1.78 to 1.78.
        const double t = (w / double(std::max(1, int(h / va))) - 1.0) * 0.5;
        L = -t;
        R = 1.0 + t;
    }
    // Maps 0..1 with y downwards to clip space -1..1 with y upwards, in the corner order of
    // kInitialVertices.
    const float positions[4][2] = {
        { float(2 * L - 1), float(1 - 2 * B) },
        { float(2 * R - 1), float(1 - 2 * B) },
        { float(2 * R - 1), float(1 - 2 * T) },
        { float(2 * L - 1), float(1 - 2 * T) },
    };
    for (int i = 0; i < 4; ++i) {
        vertices[i * 5 + 0] = positions[i][0];
        vertices[i * 5 + 1] = positions[i][1];
        vertices[i * 5 + 2] = zOrder;
    }
}
