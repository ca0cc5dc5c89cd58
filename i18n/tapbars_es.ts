<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TErrorText</name>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>No se ha encontrado ningún servidor de sonido, así que tapbars ha intentado grabar directamente a través de ALSA.</translation>
    </message>
    <message>
        <source>tapbars began a new recording while another one was still under way.</source>
        <translation>tapbars ha empezado una grabación nueva mientras otra seguía en curso.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound before any recording had begun.</source>
        <translation>tapbars ha intentado leer sonido antes de que empezara ninguna grabación.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound, but no recording was open.</source>
        <translation>tapbars ha intentado leer sonido, pero no había ninguna grabación abierta.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;start&quot; to try again; if it happens again, please report it to %1 with this message&apos;s details.</source>
        <translation>Se trata de un fallo de tapbars. Pulse «start» para volver a intentarlo; si vuelve a ocurrir, comuníquelo a %1 junto con los detalles de este mensaje.</translation>
    </message>
    <message>
        <source>The sound inputs are numbered from 0 to %1.</source>
        <translation>Las entradas de sonido están numeradas del 0 al %1.</translation>
    </message>
    <message>
        <source>The sound system would not take tapbars&apos; request for a recording.</source>
        <translation>El sistema de sonido no ha aceptado la petición de grabación de tapbars.</translation>
    </message>
    <message>
        <source>Sound server: %1</source>
        <translation>Servidor de sonido: %1</translation>
    </message>
    <message>
        <source>ALSA device: %1</source>
        <translation>Dispositivo ALSA: %1</translation>
    </message>
    <message>
        <source>Sound input: %1</source>
        <translation>Entrada de sonido: %1</translation>
    </message>
    <message>
        <source>Reason given by the system: %1</source>
        <translation>Motivo indicado por el sistema: %1</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it to %1 with this message&apos;s details.</source>
        <translation>Se trata de un fallo de tapbars: comuníquelo a %1 junto con los detalles de este mensaje.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server; on a PipeWire desktop, install the package pipewire-pulse.</source>
        <translation>Inicie el servidor de sonido del escritorio; en un escritorio con PipeWire, instale el paquete pipewire-pulse.</translation>
    </message>
    <message>
        <source>Recording stopped because of a fault in tapbars.</source>
        <translation>La grabación se ha detenido por un fallo de tapbars.</translation>
    </message>
    <message>
        <source>Recording stopped because this computer has no sound input.</source>
        <translation>La grabación se ha detenido porque este equipo no tiene ninguna entrada de sonido.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check that it is turned on in the sound settings, then press &quot;start&quot; again.</source>
        <translation>Conecte una entrada de sonido, como un micrófono, y compruebe que está activada en la configuración de sonido; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because sound input %1 is not there.</source>
        <translation>La grabación se ha detenido porque la entrada de sonido %1 no está disponible.</translation>
    </message>
    <message>
        <source>Connect the sound input, then press &quot;start&quot; again.</source>
        <translation>Conecte la entrada de sonido y vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because no sound server is running and the sound input could not be opened.</source>
        <translation>La grabación se ha detenido porque no hay servidor de sonido y no se ha podido abrir la entrada de sonido.</translation>
    </message>
    <message>
        <source>Without a sound server, check that a microphone or another sound input is connected and that no other program is using it. Then press &quot;start&quot; again.</source>
        <translation>Sin servidor de sonido, compruebe que hay conectada una entrada de sonido, como un micrófono, y que ningún otro programa la está usando. Después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could not be opened.</source>
        <translation>La grabación se ha detenido porque no se ha podido abrir la entrada de sonido.</translation>
    </message>
    <message>
        <source>Check that the sound input is connected and that no other program is using it, then press &quot;start&quot; again.</source>
        <translation>Compruebe que la entrada de sonido está conectada y que ningún otro programa la está usando; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input cannot record in the format that tapbars needs.</source>
        <translation>La grabación se ha detenido porque la entrada de sonido no admite el formato que necesita tapbars.</translation>
    </message>
    <message>
        <source>The sound server converts the sound for tapbars. Then press &quot;start&quot; again.</source>
        <translation>El servidor de sonido convierte el sonido para tapbars. Después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could no longer be read.</source>
        <translation>La grabación se ha detenido porque ya no se ha podido leer la entrada de sonido.</translation>
    </message>
    <message>
        <source>Check that the microphone or other sound input is still plugged in and that no other program has taken it over, then press &quot;start&quot; again.</source>
        <translation>Compruebe que la entrada de sonido, por ejemplo el micrófono, sigue conectada y que ningún otro programa se ha apoderado de ella; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server did not allow tapbars to record.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido no ha permitido grabar a tapbars.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, from your own desktop session: the sound server lets only the session&apos;s own user record, not another user such as root. Then press &quot;start&quot; again.</source>
        <translation>Inicie tapbars con su usuario, desde su propia sesión de escritorio: el servidor de sonido solo permite grabar al usuario de la sesión, no a otro usuario como root. Después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server and tapbars do not understand each other.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido y tapbars no se entienden.</translation>
    </message>
    <message>
        <source>Update the sound server and tapbars to the versions your system offers, then press &quot;start&quot; again.</source>
        <translation>Actualice el servidor de sonido y tapbars a las versiones que ofrezca su sistema; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server closed and did not come back.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido se ha cerrado y no ha vuelto a iniciarse.</translation>
    </message>
    <message>
        <source>Wait until the sound server has restarted, or restart it, for example by logging out and in again. Then press &quot;start&quot; again.</source>
        <translation>Espere a que el servidor de sonido se reinicie, o reinícielo usted, por ejemplo cerrando la sesión y volviendo a iniciarla. Después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server refused or ended the recording.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido la ha rechazado o finalizado.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that a sound input is chosen and turned on, then press &quot;start&quot; again.</source>
        <translation>Compruebe en la configuración de sonido del escritorio que hay una entrada de sonido seleccionada y activada; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because no sound came from the sound input.</source>
        <translation>La grabación se ha detenido porque no ha llegado ningún sonido desde la entrada de sonido.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that the sound input is turned on, or unplug the microphone and plug it in again. Then press &quot;start&quot; again.</source>
        <translation>Compruebe en la configuración de sonido del escritorio que la entrada de sonido está activada, o desconecte el micrófono y conéctelo de nuevo. Después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server was too slow to start it.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido ha tardado demasiado en iniciarla.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again when the computer is less busy. If the sound server runs on another computer, check the network connection to it.</source>
        <translation>Vuelva a pulsar «start» cuando el equipo tenga menos carga. Si el servidor de sonido se ejecuta en otro equipo, compruebe la conexión de red con él.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server does not answer.</source>
        <translation>La grabación se ha detenido porque el servidor de sonido no responde.</translation>
    </message>
    <message>
        <source>Restart the sound server, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Reinicie el servidor de sonido, por ejemplo cerrando la sesión y volviendo a iniciarla; después, vuelva a pulsar «start».</translation>
    </message>
    <message>
        <source>Recording stopped because the recorded sound could not be received from the sound server.</source>
        <translation>La grabación se ha detenido porque no se ha podido recibir el sonido grabado desde el servidor de sonido.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again. If this keeps happening, restart the sound server, for example by logging out and in again.</source>
        <translation>Vuelva a pulsar «start». Si sigue ocurriendo, reinicie el servidor de sonido, por ejemplo cerrando la sesión y volviendo a iniciarla.</translation>
    </message>
    <message>
        <source>An unexpected fault in tapbars stopped what it was doing.</source>
        <translation>Un fallo inesperado de tapbars ha interrumpido la tarea en curso.</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Recording stopped because tapbars asked for a sound format that cannot be recorded.</source>
        <translation>La grabación se ha detenido porque tapbars ha pedido un formato de sonido que no se puede grabar.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Detiene la grabación; las barras conservan sus últimos valores</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Inicia la grabación y muestra el sonido en las barras</translation>
    </message>
    <message>
        <source>Byte %1</source>
        <translation>Byte en la posición %1</translation>
    </message>
    <message>
        <source>The raw value of byte %1 of each recording</source>
        <translation>El valor sin procesar del byte en la posición %1 de cada grabación</translation>
    </message>
</context>
</TS>
