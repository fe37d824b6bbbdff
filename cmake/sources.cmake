# Every source the build compiles and every test and benchmark it makes, listed by hand: no glob,
# so that `ninja -n` can say what a change rebuilds instead of stopping to re-run CMake. A file that
# is on disk but not listed here stops the configure step (tob_check_listed below), so nothing is
# left out unnoticed.

# The engine (src/engine), one module after another.
set(TOB_ENGINE_SOURCES
  src/engine/audio/al_context.cpp
  src/engine/audio/audio_device.cpp
  src/engine/audio/audio_listener.cpp
  src/engine/audio/audio_player.cpp
  src/engine/core/clock.cpp
  src/engine/core/compat.cpp
  src/engine/core/image.cpp
  src/engine/core/log.cpp
  src/engine/core/node.cpp
  src/engine/core/node3d.cpp
  src/engine/core/qr_image.cpp
  src/engine/core/rng.cpp
  src/engine/core/timer.cpp
  src/engine/core/tree.cpp
  src/engine/core/tween.cpp
  src/engine/core/utf8.cpp
  src/engine/frame/frame_drawer.cpp
  src/engine/frame/frame_stats.cpp
  src/engine/nav/astar.cpp
  src/engine/net/asker_budget.cpp
  src/engine/net/base64.cpp
  src/engine/net/dual_network.cpp
  src/engine/net/enet_transport.cpp
  src/engine/net/gzip.cpp
  src/engine/net/http_head.cpp
  src/engine/net/http_server.cpp
  src/engine/net/http_site.cpp
  src/engine/net/joint_host.cpp
  src/engine/net/memory_transport.cpp
  src/engine/net/peer_seats.cpp
  src/engine/net/rpc.cpp
  src/engine/net/sha1.cpp
  src/engine/net/tcp_socket.cpp
  src/engine/net/udp_socket.cpp
  src/engine/net/udp_socket_memory.cpp
  src/engine/net/wire.cpp
  src/engine/net/wire_record.cpp
  src/engine/net/ws_client.cpp
  src/engine/net/ws_client_web.cpp
  src/engine/net/ws_frame.cpp
  src/engine/net/ws_handshake.cpp
  src/engine/net/ws_host.cpp
  src/engine/net/ws_link.cpp
  src/engine/net/ws_network.cpp
  src/engine/net/ws_outbox.cpp
  src/engine/net/ws_refusal.cpp
  src/engine/physics/character_body.cpp
  src/engine/physics/collision_body.cpp
  src/engine/physics/collision_shape.cpp
  src/engine/physics/collision_world.cpp
  src/engine/platform/app.cpp
  src/engine/platform/composition_guard.cpp
  src/engine/platform/device.cpp
  src/engine/platform/ime_keys.cpp
  src/engine/platform/input.cpp
  src/engine/platform/keys.cpp
  src/engine/platform/page_keyboard.cpp
  src/engine/platform/page_origin.cpp
  src/engine/platform/screenshot.cpp
  src/engine/platform/sdl_events.cpp
  src/engine/platform/user_dir.cpp
  src/engine/platform/x11_key_pump.cpp
  src/engine/platform/x11_window_size.cpp
  src/engine/render/canvas.cpp
  src/engine/render/gl_program.cpp
  src/engine/render/gpu_cache.cpp
  src/engine/render/headless_gl.cpp
  src/engine/render/label_layout.cpp
  src/engine/render/mesh.cpp
  src/engine/render/mesh_builder.cpp
  src/engine/render/particles.cpp
  src/engine/render/primitives.cpp
  src/engine/render/render_target.cpp
  src/engine/render/renderer.cpp
  src/engine/render/renderer_2d.cpp
  src/engine/render/renderer_cover.cpp
  src/engine/render/scene.cpp
  src/engine/render/scene_collect.cpp
  src/engine/render/shaders.cpp
  src/engine/render/shadow_cache.cpp
  src/engine/render/shadow_fit.cpp
  src/engine/render/view_cover.cpp
  src/engine/render/viewport3d.cpp
  src/engine/text/font.cpp
  src/engine/text/font_cache.cpp
  src/engine/text/glyph_atlas.cpp
  src/engine/text/text_layout.cpp
  src/engine/ui/button.cpp
  src/engine/ui/containers.cpp
  src/engine/ui/control.cpp
  src/engine/ui/label.cpp
  src/engine/ui/line_edit.cpp
  src/engine/ui/pad_navigation.cpp
  src/engine/ui/rects.cpp
  src/engine/ui/scroll_container.cpp
  src/engine/ui/theme.cpp
  src/engine/ui/ui_root.cpp
)

# The game (src/game), folder by folder.
set(TOB_GAME_SOURCES
  src/game/catalog/chars.cpp
  src/game/catalog/props.cpp
  src/game/catalog/props_models.cpp
  src/game/catalog/props_models_house.cpp
  src/game/catalog/props_models_outdoor.cpp
  src/game/catalog/props_models_seasons.cpp
  src/game/catalog/props_models_town.cpp
  src/game/catalog/props_table.cpp
  src/game/colour.cpp
  src/game/identity.cpp
  src/game/korean.cpp
  src/game/level/house_detours.cpp
  src/game/level/house_nav.cpp
  src/game/level/house_props.cpp
  src/game/level/house_queries.cpp
  src/game/level/house_spawns.cpp
  src/game/level/house_static.cpp
  src/game/level/maps.cpp
  src/game/level/maps_table_beach.cpp
  src/game/level/maps_table_camp.cpp
  src/game/level/maps_table_farm.cpp
  src/game/level/maps_table_home.cpp
  src/game/level/maps_table_mart.cpp
  src/game/level/maps_table_park.cpp
  src/game/level/maps_table_school.cpp
  src/game/level/maps_table_station.cpp
  src/game/level/maps_table_winter.cpp
  src/game/pawns/avatar.cpp
  src/game/pawns/avatar_faces.cpp
  src/game/pawns/avatar_parts.cpp
  src/game/pawns/bot.cpp
  src/game/pawns/camera_rig.cpp
  src/game/pawns/pawn_visual.cpp
  src/game/pawns/pawn_visual_marks.cpp
  src/game/pawns/player_local.cpp
  src/game/pawns/remote_pawn.cpp
  src/game/profile/options.cpp
  src/game/profile/profile.cpp
  src/game/profile/settings.cpp
  src/game/session/discovery_wire.cpp
  src/game/session/game.cpp
  src/game/session/names.cpp
  src/game/session/net.cpp
  src/game/session/net_discovery.cpp
  src/game/session/page_link.cpp
  src/game/session/pawn_positions.cpp
  src/game/session/round.cpp
  src/game/session/round_story.cpp
  src/game/shell/auto_mode.cpp
  src/game/shell/command_line.cpp
  src/game/shell/main.cpp
  src/game/shell/net_host_finder.cpp
  src/game/shell/picture.cpp
  src/game/shell/program.cpp
  src/game/shell/report_text.cpp
  src/game/shell/usage.cpp
  src/game/shell/transports.cpp
  src/game/shell/web_page.cpp
  src/game/sound/sfx.cpp
  src/game/ui/fps_display.cpp
  src/game/ui/hud.cpp
  src/game/ui/hud_action.cpp
  src/game/ui/hud_board.cpp
  src/game/ui/hud_pause.cpp
  src/game/ui/hud_result.cpp
  src/game/ui/hud_shape.cpp
  src/game/ui/menu.cpp
  src/game/ui/menu_preview.cpp
  src/game/ui/page_link_card.cpp
  src/game/ui/settings_dialog.cpp
  src/game/ui/touch_controls.cpp
  src/game/ui/ui.cpp
  src/game/world/camera_fade.cpp
  src/game/world/name_sight.cpp
  src/game/world/start_points.cpp
  src/game/world/world.cpp
  src/game/world/world_bots.cpp
  src/game/world/world_env.cpp
  src/game/world/world_targeting.cpp
)

# The engine's unit tests.
set(TOB_engine_TESTS
  tests/engine/audio_test.cpp
  tests/engine/canvas_test.cpp
  tests/engine/character_body_test.cpp
  tests/engine/core_compat_test.cpp
  tests/engine/core_qr_image_test.cpp
  tests/engine/core_test.cpp
  tests/engine/font_cache_test.cpp
  tests/engine/font_test.cpp
  tests/engine/frame_stats_test.cpp
  tests/engine/glyph_atlas_test.cpp
  tests/engine/korean_font_environment.cpp
  tests/engine/nav_test.cpp
  tests/engine/net_enet_transport_test.cpp
  tests/engine/net_fuzz_corpus_test.cpp
  tests/engine/net_http_test.cpp
  tests/engine/net_joint_host_test.cpp
  tests/engine/net_rpc_test.cpp
  tests/engine/net_udp_test.cpp
  tests/engine/net_wire_test.cpp
  tests/engine/net_ws_frame_test.cpp
  tests/engine/net_ws_transport_test.cpp
  tests/engine/physics_test.cpp
  tests/engine/platform_app_test.cpp
  tests/engine/platform_events_test.cpp
  tests/engine/platform_ime_test.cpp
  tests/engine/platform_page_origin_test.cpp
  tests/engine/platform_screenshot_test.cpp
  tests/engine/platform_user_dir_test.cpp
  tests/engine/primitives_test.cpp
  tests/engine/render_cover_test.cpp
  tests/engine/render_frame_test.cpp
  tests/engine/render_gl_test.cpp
  tests/engine/render_particles_test.cpp
  tests/engine/ui_line_edit_test.cpp
  tests/engine/ui_pad_test.cpp
  tests/engine/ui_test.cpp
)

# The game's unit tests.
set(TOB_game_TESTS
  tests/game/avatar_test.cpp
  tests/game/bot_skill_test.cpp
  tests/game/bot_test.cpp
  tests/game/camera_fade_test.cpp
  tests/game/camera_rig_test.cpp
  tests/game/chars_test.cpp
  tests/game/discovery_wire_test.cpp
  tests/game/fps_display_test.cpp
  tests/game/fuzz_corpus_test.cpp
  tests/game/game_font_environment.cpp
  tests/game/game_test.cpp
  tests/game/gamepad_test.cpp
  tests/game/house_maps_test.cpp
  tests/game/house_nav_test.cpp
  tests/game/house_props_test.cpp
  tests/game/house_spawns_test.cpp
  tests/game/house_static_test.cpp
  tests/game/hud_render_test.cpp
  tests/game/hud_test.cpp
  tests/game/korean_test.cpp
  tests/game/main_auto_test.cpp
  tests/game/main_program_test.cpp
  tests/game/main_test.cpp
  tests/game/maps_test.cpp
  tests/game/menu_test.cpp
  tests/game/name_sight_test.cpp
  tests/game/net_discovery_netns_test.cpp
  tests/game/net_discovery_test.cpp
  tests/game/net_enet_test.cpp
  tests/game/net_hostile_test.cpp
  tests/game/net_test.cpp
  tests/game/net_web_join_test.cpp
  tests/game/page_link_test.cpp
  tests/game/pawn_visual_test.cpp
  tests/game/player_local_test.cpp
  tests/game/props_models_test.cpp
  tests/game/props_test.cpp
  tests/game/remote_pawn_test.cpp
  tests/game/render_maps_test.cpp
  tests/game/report_text_test.cpp
  tests/game/settings_dialog_test.cpp
  tests/game/settings_test.cpp
  tests/game/sfx_playback_test.cpp
  tests/game/sfx_synth_test.cpp
  tests/game/touch_controls_test.cpp
  tests/game/ui_kit_test.cpp
  tests/game/ui_render_test.cpp
  tests/game/upright_layout_test.cpp
  tests/game/usage_test.cpp
  tests/game/web_page_test.cpp
  tests/game/world_bots_test.cpp
  tests/game/world_env_test.cpp
  tests/game/world_targeting_test.cpp
  tests/game/world_test.cpp
  tests/game/world_view_render_test.cpp
)

# Whole-program tests, each one CTest test.
set(TOB_INTEGRATION_TESTS
  tests/integration/test_browser_join.sh
  tests/integration/test_fullscreen_no_wm.sh
  tests/integration/test_gallery.sh
  tests/integration/test_host_alone.sh
  tests/integration/test_host_lost.sh
  tests/integration/test_hostile_traffic.sh
  tests/integration/test_ime_caret.sh
  tests/integration/test_ime_hangul.sh
  tests/integration/test_install.sh
  tests/integration/test_lan_namespaces.sh
  tests/integration/test_lan_round.sh
  tests/integration/test_lossy_link.sh
  tests/integration/test_maps_shots.sh
  tests/integration/test_no_sound_card.sh
  tests/integration/test_normal_start.sh
  tests/integration/test_pictures.sh
  tests/integration/test_silence.sh
  tests/integration/test_web_port_hostile.sh
)

# Benchmarks, each its own executable.
set(TOB_BENCHES
  bench/bench_avatar.cpp
  bench/bench_bots.cpp
  bench/bench_camera_views.cpp
  bench/bench_house.cpp
  bench/bench_hud.cpp
  bench/bench_map_load.cpp
  bench/bench_net.cpp
  bench/bench_props.cpp
  bench/bench_render.cpp
  bench/bench_render_level.cpp
  bench/bench_round_start.cpp
  bench/bench_sfx.cpp
  bench/bench_startup.cpp
  bench/bench_ui.cpp
  bench/bench_world.cpp
  bench/bench_ws.cpp
)

# libFuzzer targets (TOB_FUZZ=ON).
set(TOB_FUZZERS
  tests/fuzz/fuzz_discovery_host.cpp
  tests/fuzz/fuzz_discovery_scan.cpp
  tests/fuzz/fuzz_http_request.cpp
  tests/fuzz/fuzz_rpc.cpp
  tests/fuzz/fuzz_settings.cpp
  tests/fuzz/fuzz_ws_frames.cpp
)

# The prop and character gallery.
set(TOB_GALLERY_SOURCES
  tools/gallery/main.cpp
  tools/gallery/sheet.cpp
)

# Fails the configure step when a file matching `pattern` is on disk but not in `listed`.
function(tob_check_listed pattern listed)
  file(GLOB_RECURSE on_disk RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pattern})
  foreach(f ${on_disk})
    list(FIND ${listed} ${f} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${f} is not listed in ${listed} in cmake/sources.cmake")
    endif()
  endforeach()
endfunction()
tob_check_listed("src/engine/*.cpp" TOB_ENGINE_SOURCES)
tob_check_listed("src/game/*.cpp" TOB_GAME_SOURCES)
tob_check_listed("tests/engine/*.cpp" TOB_engine_TESTS)
tob_check_listed("tests/game/*.cpp" TOB_game_TESTS)
tob_check_listed("tests/integration/test_*.sh" TOB_INTEGRATION_TESTS)
tob_check_listed("bench/bench_*.cpp" TOB_BENCHES)
tob_check_listed("tests/fuzz/fuzz_*.cpp" TOB_FUZZERS)
tob_check_listed("tools/gallery/*.cpp" TOB_GALLERY_SOURCES)
