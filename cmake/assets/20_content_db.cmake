# Content databases: DB_Nova.db, user_db.db and npc_friend.db built by dbbuild
# from assets/content/<name>/*.sql in file-name order. Editing, adding or
# removing an SQL file rebuilds that database.
set(NOVA_CONTENT_DBS DB_Nova user_db npc_friend)
set(NOVA_CONTENT_DB_OUTPUTS)
foreach(db ${NOVA_CONTENT_DBS})
  set(src_dir ${NOVA_ROOT}/assets/content/${db})
  file(GLOB sql_files CONFIGURE_DEPENDS ${src_dir}/*.sql)
  list(SORT sql_files)
  set(out ${NOVA_ASSETS_DIR}/${db}.db)
  # The file list itself, rewritten only when it changes, so that removing an
  # SQL file rebuilds the database too.
  set(list_file ${NOVA_BIN}/content_db/${db}.files)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${sql_files}\n")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NOVA_ASSETS_DIR}
    COMMAND $<TARGET_FILE:dbbuild> ${out} ${sql_files}
    DEPENDS dbbuild ${sql_files} ${list_file}
    COMMENT "Building content database ${db}.db"
    VERBATIM)
  list(APPEND NOVA_CONTENT_DB_OUTPUTS ${out})
endforeach()
add_custom_target(nova_content_db DEPENDS ${NOVA_CONTENT_DB_OUTPUTS})
nova_register_assets(nova_content_db)
