# The root view, the shared components and the screens: one QML module, compiled into app.so.
# C++ types marked QML_ELEMENT among these sources are registered with it.
find_package(Qt6 REQUIRED COMPONENTS QuickControls2)
target_link_libraries(app PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 QCoro6::Qml)
target_sources(app PRIVATE
    main.cpp
    app.cpp app.h
    platform_services.cpp platform_services.h
    qml_types.h
    app_engine.cpp app_engine.h
    picture_cache.cpp picture_cache.h
    window_setup.cpp window_setup.h
    widgets/application_folder.cpp widgets/application_folder.h
    widgets/breakpoints.cpp widgets/breakpoints.h
    widgets/icon_font.cpp widgets/icon_font.h
    widgets/background_pictures.cpp widgets/background_pictures.h
    widgets/picture_crop.cpp widgets/picture_crop.h
    widgets/key_scrolling.cpp widgets/key_scrolling.h
    widgets/text_size.cpp widgets/text_size.h
    widgets/item_tree.cpp widgets/item_tree.h
    widgets/message_queue.cpp widgets/message_queue.h
    widgets/delayed_indicator.cpp widgets/delayed_indicator.h
    screens/page_state.cpp screens/page_state.h
    screens/auth/auth_screen_state.cpp screens/auth/auth_screen_state.h
    screens/dashboard/dashboard_state.cpp screens/dashboard/dashboard_state.h
    screens/destinations/destination_list_page_state.cpp screens/destinations/destination_list_page_state.h
    screens/destinations/destinations_page_state.cpp screens/destinations/destinations_page_state.h
    screens/destinations/destination_detail_state.cpp screens/destinations/destination_detail_state.h
    screens/recommendations/recommendations_page_state.cpp screens/recommendations/recommendations_page_state.h
    screens/profile/profile_page_state.cpp screens/profile/profile_page_state.h
    screens/profile/avatar_picker.cpp screens/profile/avatar_picker.h
    widgets/file_choice.cpp widgets/file_choice.h
    screens/itineraries/format_duration.cpp screens/itineraries/format_duration.h
    screens/itineraries/time_of_day.cpp screens/itineraries/time_of_day.h
    screens/itineraries/destination_selection_model.cpp screens/itineraries/destination_selection_model.h
    screens/itineraries/itineraries_page_state.cpp screens/itineraries/itineraries_page_state.h
    screens/itineraries/itinerary_detail_state.cpp screens/itineraries/itinerary_detail_state.h
)
# The member-since month and year follow the locale data's own pattern for a skeleton.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(app PRIVATE ICU::i18n)
# The generated type registrations include the headers of QML_ELEMENT classes by file name.
target_include_directories(app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/screens ${CMAKE_CURRENT_SOURCE_DIR}/screens/auth ${CMAKE_CURRENT_SOURCE_DIR}/screens/dashboard
                                       ${CMAKE_CURRENT_SOURCE_DIR}/screens/destinations
                                       ${CMAKE_CURRENT_SOURCE_DIR}/screens/recommendations
                                       ${CMAKE_CURRENT_SOURCE_DIR}/screens/profile
                                       ${CMAKE_CURRENT_SOURCE_DIR}/screens/itineraries
                                       ${CMAKE_CURRENT_SOURCE_DIR}/widgets)
set_source_files_properties(widgets/Icons.qml widgets/AppWindow.qml widgets/HeroTags.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_add_qml_module(app
    URI Voyalo
    VERSION 1.0
    NO_PLUGIN
    # QColor and the other value types of the core's properties come from Qt Quick.
    DEPENDENCIES QtQuick
    RESOURCE_PREFIX /
    OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Voyalo"
    QML_FILES
        VoyaloApp.qml
        AppShell.qml
        widgets/LoadingSpinner.qml
        widgets/ScreenBackground.qml
        widgets/GlassPanel.qml
        widgets/OfflineBanner.qml
        widgets/FeaturePill.qml
        widgets/SessionExpiredCard.qml
        widgets/ErrorStateCard.qml
        widgets/EmptyStateCard.qml
        widgets/Icon.qml
        widgets/Icons.qml
        widgets/GlassSurface.qml
        widgets/OpaqueBand.qml
        widgets/TextShadow.qml
        widgets/AppWindow.qml
        widgets/PageStack.qml
        widgets/PageScrollBar.qml
        widgets/PageFlickable.qml
        widgets/CardTapLayer.qml
        widgets/HeroTag.qml
        widgets/HeroTags.qml
        widgets/MessageBar.qml
        widgets/BackButton.qml
        widgets/ButtonBusyIndicator.qml
        widgets/FilledButton.qml
        widgets/OutlinedButton.qml
        widgets/NavTab.qml
        widgets/StateCard.qml
        widgets/TagChip.qml
        widgets/LoadView.qml
        widgets/ViewLoader.qml
        widgets/DestinationPicture.qml
        widgets/FileChoiceDialog.qml
        screens/AuthScreen.qml
        screens/LogoLockup.qml
        screens/auth/AuthCard.qml
        screens/auth/AuthTextField.qml
        screens/auth/FieldOutline.qml
        screens/auth/TaglineColumn.qml
        screens/auth/AuthWideLayout.qml
        screens/auth/AuthMediumLayout.qml
        screens/auth/AuthNarrowLayout.qml
        screens/DashboardScreen.qml
        screens/dashboard/TitleBar.qml
        screens/dashboard/SectionNavigation.qml
        screens/profile/ProfilePage.qml
        screens/profile/AvatarDialog.qml
        screens/profile/ProfileAvatar.qml
        screens/profile/InfoPill.qml
        screens/profile/StatTile.qml
        screens/profile/LanguageSwitch.qml
        screens/profile/BioField.qml
        screens/itineraries/ItinerariesPage.qml
        screens/itineraries/ItineraryCard.qml
        screens/itineraries/PlanningForm.qml
        screens/itineraries/TimePickerDialog.qml
        screens/itineraries/ItineraryDetailPage.qml
        screens/itineraries/CalendarFileDialog.qml
        screens/destinations/DestinationsPage.qml
        screens/destinations/DestinationCard.qml
        screens/destinations/DestinationCardFace.qml
        screens/destinations/DestinationDetailPage.qml
        screens/destinations/DestinationGrid.qml
        screens/destinations/NoDestinationsView.qml
        screens/recommendations/RecommendationsPage.qml
        screens/recommendations/RecommendationCard.qml
        screens/recommendations/RecommendationList.qml
    RESOURCES
        assets/logo.png
)

# The background pictures are files beside the library, not resources inside it: a picture in the
# library's read-only data is mapped with it, and the pages of every copy of it counted in the
# program's memory, although only one copy is ever decoded.
set(VOYALO_BACKGROUNDS
    pc.png pc-1365x768.png pc-1820x1024.png
    mobile.png mobile-576x1024.png mobile-768x1365.png)
set(VOYALO_STAGED_BACKGROUNDS)
foreach(picture IN LISTS VOYALO_BACKGROUNDS)
    set(staged "${VOYALO_DATA_DIR}/assets/backgrounds/${picture}")
    add_custom_command(
        OUTPUT "${staged}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/assets/backgrounds/${picture}" "${staged}"
        DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/backgrounds/${picture}")
    list(APPEND VOYALO_STAGED_BACKGROUNDS "${staged}")
endforeach()
add_custom_target(app_backgrounds DEPENDS ${VOYALO_STAGED_BACKGROUNDS})
add_dependencies(app app_backgrounds)

# The icon font goes into the run layout beside the library, under a family name of its own (see
# assets/fonts/rename_font.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VOYALO_ICON_FONT "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")
add_custom_command(
    OUTPUT "${VOYALO_DATA_DIR}/fonts/VoyaloIcons.ttf"
    COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/rename_font.py"
            "${VOYALO_ICON_FONT}" "${VOYALO_DATA_DIR}/fonts/VoyaloIcons.ttf" "Voyalo Icons"
    DEPENDS "${VOYALO_ICON_FONT}" "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/rename_font.py")
add_custom_target(app_fonts DEPENDS "${VOYALO_DATA_DIR}/fonts/VoyaloIcons.ttf")
add_dependencies(app app_fonts)

# The frosted panels' shaders, compiled for every graphics API at build time.
find_package(Qt6 REQUIRED COMPONENTS ShaderTools)
qt_add_shaders(app "app_shaders"
    PREFIX "/Voyalo"
    FILES shaders/glass.frag shaders/shadow.frag shaders/blur.frag shaders/textshadow.frag shaders/picture.frag shaders/picture_body.frag shaders/glass_body.frag shaders/background.frag shaders/background_flat.frag shaders/spinner.frag shaders/circle.frag)
target_sources(app PRIVATE widgets/secret_field_accessible.cpp widgets/secret_field_accessible.h)
