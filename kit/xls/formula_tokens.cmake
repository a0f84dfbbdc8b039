# BIFF8 formula tokens: formula text to parsed tokens and back. Included by the XLS codec's CMakeLists;
# needs the formula layer (hq_kit_formula).
if(NOT TARGET hq_kit_xls_formula)
  add_library(hq_kit_xls_formula STATIC
    ${CMAKE_CURRENT_LIST_DIR}/formula_tokens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/formula_tokens_read.cpp
    ${CMAKE_CURRENT_LIST_DIR}/formula_tokens_write.cpp)
  hq_kit_include_layers(hq_kit_xls_formula xls formula)
  target_link_libraries(hq_kit_xls_formula PUBLIC hq_kit_formula)
  set_target_properties(hq_kit_xls_formula PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endif()
