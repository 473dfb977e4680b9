# The window half of the engine (Win32: window procedure, GDI painting, fonts, WIC images, controls, input).
set(VELK_HTML_ENGINE_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/back_buffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dropdown_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/element_behaviors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowed_elements.cpp
)
