<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TErrorText</name>
    <message>
        <source>No sound server was found, so tapbars tried to record through ALSA directly.</source>
        <translation>Aucun serveur de son n’a été trouvé&#xa0;: tapbars a donc tenté d’enregistrer directement via ALSA.</translation>
    </message>
    <message>
        <source>tapbars began a new recording while another one was still under way.</source>
        <translation>tapbars a commencé un nouvel enregistrement alors qu’un autre était encore en cours.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound before any recording had begun.</source>
        <translation>tapbars a tenté d’obtenir le son avant qu’un enregistrement ait commencé.</translation>
    </message>
    <message>
        <source>tapbars tried to read sound, but no recording was open.</source>
        <translation>tapbars a tenté d’obtenir le son, mais aucun enregistrement n’était ouvert.</translation>
    </message>
    <message>
        <source>This is a fault in tapbars. Press &quot;start&quot; to try again; if it happens again, please report it to %1 with this message&apos;s details.</source>
        <translation>Il s’agit d’une erreur dans tapbars. Appuyez sur «&#xa0;start&#xa0;» pour réessayer&#xa0;; si elle se reproduit, veuillez la signaler à %1 en joignant les détails de ce message.</translation>
    </message>
    <message>
        <source>The sound inputs are numbered from 0 to %1.</source>
        <translation>Les entrées audio sont numérotées de 0 à %1.</translation>
    </message>
    <message>
        <source>The sound system would not take tapbars&apos; request for a recording.</source>
        <translation>Le système audio n’a pas accepté la demande d’enregistrement de tapbars.</translation>
    </message>
    <message>
        <source>Sound server: %1</source>
        <translation>Serveur de son&#xa0;: %1</translation>
    </message>
    <message>
        <source>ALSA device: %1</source>
        <translation>Périphérique ALSA&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sound input: %1</source>
        <translation>Entrée audio&#xa0;: %1</translation>
    </message>
    <message>
        <source>Reason given by the system: %1</source>
        <translation>Raison donnée par le système&#xa0;: %1</translation>
    </message>
    <message>
        <source>This is a fault in tapbars: please report it to %1 with this message&apos;s details.</source>
        <translation>Il s’agit d’une erreur dans tapbars&#xa0;: veuillez la signaler à %1 en joignant les détails de ce message.</translation>
    </message>
    <message>
        <source>Start the desktop&apos;s sound server; on a PipeWire desktop, install the package pipewire-pulse.</source>
        <translation>Démarrez le serveur de son du bureau&#xa0;; sur un bureau PipeWire, installez le paquet pipewire-pulse.</translation>
    </message>
    <message>
        <source>Recording stopped because of a fault in tapbars.</source>
        <translation>L’enregistrement s’est arrêté à cause d’une erreur dans tapbars.</translation>
    </message>
    <message>
        <source>Recording stopped because this computer has no sound input.</source>
        <translation>L’enregistrement s’est arrêté, car cet ordinateur n’a aucune entrée audio.</translation>
    </message>
    <message>
        <source>Connect a microphone or another sound input and check that it is turned on in the sound settings, then press &quot;start&quot; again.</source>
        <translation>Branchez un microphone ou une autre entrée audio et vérifiez dans les paramètres audio que l’entrée est activée, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because sound input %1 is not there.</source>
        <translation>L’enregistrement s’est arrêté, car l’entrée audio %1 est introuvable.</translation>
    </message>
    <message>
        <source>Connect the sound input, then press &quot;start&quot; again.</source>
        <translation>Branchez l’entrée audio, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because no sound server is running and the sound input could not be opened.</source>
        <translation>L’enregistrement s’est arrêté, car aucun serveur de son n’est en marche et l’entrée audio n’a pas pu être ouverte.</translation>
    </message>
    <message>
        <source>Without a sound server, check that a microphone or another sound input is connected and that no other program is using it. Then press &quot;start&quot; again.</source>
        <translation>Sans serveur de son, vérifiez qu’une entrée audio, par exemple un microphone, est branchée et qu’aucun autre programme ne l’utilise. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could not be opened.</source>
        <translation>L’enregistrement s’est arrêté, car l’entrée audio n’a pas pu être ouverte.</translation>
    </message>
    <message>
        <source>Check that the sound input is connected and that no other program is using it, then press &quot;start&quot; again.</source>
        <translation>Vérifiez que l’entrée audio est branchée et qu’aucun autre programme ne l’utilise, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input cannot record in the format that tapbars needs.</source>
        <translation>L’enregistrement s’est arrêté, car l’entrée audio ne peut pas enregistrer dans le format dont tapbars a besoin.</translation>
    </message>
    <message>
        <source>The sound server converts the sound for tapbars. Then press &quot;start&quot; again.</source>
        <translation>Le serveur de son convertit le son pour tapbars. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound input could no longer be read.</source>
        <translation>L’enregistrement s’est arrêté, car tapbars n’a plus pu obtenir le son de l’entrée audio.</translation>
    </message>
    <message>
        <source>Check that the microphone or other sound input is still plugged in and that no other program has taken it over, then press &quot;start&quot; again.</source>
        <translation>Vérifiez que l’entrée audio, par exemple le microphone, est toujours branchée et qu’aucun autre programme ne l’a accaparée, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server did not allow tapbars to record.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son n’a pas autorisé tapbars à enregistrer.</translation>
    </message>
    <message>
        <source>Start tapbars as yourself, from your own desktop session: the sound server lets only the session&apos;s own user record, not another user such as root. Then press &quot;start&quot; again.</source>
        <translation>Lancez tapbars sous votre propre compte, depuis votre propre session de bureau&#xa0;: le serveur de son ne laisse enregistrer que l’utilisateur de la session, et non un autre utilisateur comme root. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server and tapbars do not understand each other.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son et tapbars ne se comprennent pas.</translation>
    </message>
    <message>
        <source>Update the sound server and tapbars to the versions your system offers, then press &quot;start&quot; again.</source>
        <translation>Mettez à jour le serveur de son et tapbars avec les versions proposées par votre système, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server closed and did not come back.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son s’est fermé sans redémarrer.</translation>
    </message>
    <message>
        <source>Wait until the sound server has restarted, or restart it, for example by logging out and in again. Then press &quot;start&quot; again.</source>
        <translation>Attendez que le serveur de son ait redémarré, ou redémarrez-le, par exemple en vous déconnectant et en vous reconnectant. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server refused or ended the recording.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son l’a refusé ou y a mis fin.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that a sound input is chosen and turned on, then press &quot;start&quot; again.</source>
        <translation>Vérifiez dans les paramètres audio du bureau qu’une entrée audio est sélectionnée et activée, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because no sound came from the sound input.</source>
        <translation>L’enregistrement s’est arrêté, car l’entrée audio n’a fourni aucun son.</translation>
    </message>
    <message>
        <source>Check in the desktop&apos;s sound settings that the sound input is turned on, or unplug the microphone and plug it in again. Then press &quot;start&quot; again.</source>
        <translation>Vérifiez dans les paramètres audio du bureau que l’entrée audio est activée, ou débranchez le microphone puis rebranchez-le. Appuyez ensuite de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server was too slow to start it.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son a mis trop de temps à le démarrer.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again when the computer is less busy. If the sound server runs on another computer, check the network connection to it.</source>
        <translation>Appuyez de nouveau sur «&#xa0;start&#xa0;» lorsque l’ordinateur sera moins sollicité. Si le serveur de son fonctionne sur un autre ordinateur, vérifiez la connexion réseau avec celui-ci.</translation>
    </message>
    <message>
        <source>Recording stopped because the sound server does not answer.</source>
        <translation>L’enregistrement s’est arrêté, car le serveur de son ne répond pas.</translation>
    </message>
    <message>
        <source>Restart the sound server, for example by logging out and in again, then press &quot;start&quot; again.</source>
        <translation>Redémarrez le serveur de son, par exemple en vous déconnectant et en vous reconnectant, puis appuyez de nouveau sur «&#xa0;start&#xa0;».</translation>
    </message>
    <message>
        <source>Recording stopped because the recorded sound could not be received from the sound server.</source>
        <translation>L’enregistrement s’est arrêté, car le son enregistré n’a pas pu être reçu du serveur de son.</translation>
    </message>
    <message>
        <source>Press &quot;start&quot; again. If this keeps happening, restart the sound server, for example by logging out and in again.</source>
        <translation>Appuyez de nouveau sur «&#xa0;start&#xa0;». Si le problème persiste, redémarrez le serveur de son, par exemple en vous déconnectant et en vous reconnectant.</translation>
    </message>
    <message>
        <source>An unexpected fault in tapbars stopped what it was doing.</source>
        <translation>Une erreur inattendue dans tapbars a interrompu l’opération en cours.</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur&#xa0;: %1</translation>
    </message>
    <message>
        <source>Recording stopped because tapbars asked for a sound format that cannot be recorded.</source>
        <translation>L’enregistrement s’est arrêté, car tapbars a demandé un format audio qui ne peut pas être enregistré.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Stops recording; the bars keep their last values</source>
        <translation>Arrête l’enregistrement&#xa0;; les barres gardent leurs dernières valeurs</translation>
    </message>
    <message>
        <source>Starts recording and shows the sound on the bars</source>
        <translation>Démarre l’enregistrement et affiche le son sur les barres</translation>
    </message>
    <message>
        <source>Byte %1</source>
        <translation>Octet à la position %1</translation>
    </message>
    <message>
        <source>The raw value of byte %1 of each recording</source>
        <translation>La valeur brute de l’octet à la position %1 de chaque enregistrement</translation>
    </message>
</context>
</TS>
