# OpenGL: the graphics device's GL back end, used only inside src/platform/.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
target_link_libraries(vorn_platform PRIVATE OpenGL::GL)
